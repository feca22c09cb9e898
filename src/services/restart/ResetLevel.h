#pragma once
// Rationed level restarts, behind the restart button.
//
// RestartLevel(): ignored in list mode. With free restarts left (kept in the level pack) the
// level is restarted at once; with none, a rewarded video is asked for, and when its reward is
// earned the free restarts are refilled (MaxAdCount + 1) and the level restarted. A refused or
// failed video changes nothing and shows nothing (the advertisement says what happened).
//
// A restart: the tip "还有{0}次重置机会！" with the restarts then left (no tip for the last one),
// the count stored, the level rebuilt as shipped, the analytics event "reset" + the level's
// index and a "restart" entry in the event log. With MaxAdCount = 2 one video pays for three
// restarts: the one at once (tip: 2 left), the next (tip: 1 left), and one without a tip. The
// advertisement's card says so (RewardWords), whatever the request names its reward.
//
// While its own video is pending, presses are ignored, so a second press cannot replace the
// first request and lose its answer. The wait ends with the answer or after RequestTimeout of
// game time (the game stands still while a video plays, so only a video that never shows runs
// it down). An answer that comes once the player has moved on to another level, or to the list,
// still refills the restarts but restarts nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "infra/texts/GameTexts.h"
#include "services/restart/IRestartLevelList.h"
#include "services/restart/IRestartServices.h"
#include "services/restart/ITipPanel.h"

class ResetLevel : public engine::Component
{
public:
    static constexpr std::int32_t MaxAdCount = 2;
    // The restarts one watched video pays for, the one that follows it at once included.
    static constexpr std::int32_t RestartsPerVideo = MaxAdCount + 1;
    static constexpr float RequestTimeout = 30.0f;
    static constexpr std::string_view TipText = GameTexts::Chinese(TextId::RestartsLeft);

    // The level list and the tip panel must outlive the component (they are the scene's).
    // Without `services` the game's own are used.
    void Connect(IRestartLevelList& list, ITipPanel& tips,
                 std::unique_ptr<IRestartServices> services = nullptr);

    void RestartLevel();

    // What a watched video earns, in the game's language now ("3次重置机会", "3 restarts").
    static std::string RewardWords();

    bool AdPending() const { return m_Pending; }

protected:
    void Update() override;

private:
    void Restart();
    void OnAdResult(std::uint64_t request, int level, bool rewarded);

    IRestartLevelList* m_List = nullptr;
    ITipPanel* m_Tips = nullptr;
    std::unique_ptr<IRestartServices> m_Services;
    bool m_Pending = false;
    float m_PendingFor = 0.0f;
    std::uint64_t m_Request = 0;
};
