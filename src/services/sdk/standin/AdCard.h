#pragma once
// The stand-in's rewarded video on the screen: a modal card over the game.
//
//   AdCard (screen-space canvas)
//     AdBackdrop      the game dimmed beneath
//     AdPanel         the card
//     AdTitle         "广告"
//     AdReward        what watching earns: "观看完整视频可获得奖励：" and the game's words for the
//                     reward ("3次重置机会"), or the request's name and amount ("体力 ×1")
//     AdCountdown     "倒计时 5 秒" ... "倒计时 0 秒"; without fill "暂无可播放的广告"
//     AdNotice        "提前关闭将无法获得奖励" while it counts down; at zero "奖励已发放，可以关闭",
//                     or "本次观看未能获得奖励" when the reward is refused
//     AdClose         the close button ("关闭")
//
// Without fill the card shows no reward and no notice: there is nothing to watch.
//
// While it is up the card takes every pointer (engine::Input's capture) and the game's clock is
// paused (time scale 0); the countdown runs on unscaled time. At zero it reports the video
// complete and the reward; a press and release on AdClose reports the close and takes the card
// down, whatever the countdown shows. Positions are screen pixels from the bottom-left corner.
#include <memory>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/texts/GameTexts.h"

namespace engine
{
class TextLabel;
}

namespace sdk
{

class StandInRewardVideoAd;

class AdCard : public engine::Component
{
public:
    static constexpr std::string_view ObjectName = "AdCard";
    static constexpr std::string_view CloseButtonName = "AdClose";
    static constexpr std::string_view NoFillText = GameTexts::Chinese(TextId::AdNoFill);
    // The card's own words, as an advertising service shows them (their Chinese texts; the card
    // shows them in the game's language).
    static constexpr std::string_view RewardText = GameTexts::Chinese(TextId::AdReward);
    static constexpr std::string_view EarlyCloseText = GameTexts::Chinese(TextId::AdEarlyClose);
    static constexpr std::string_view RewardedText = GameTexts::Chinese(TextId::AdRewarded);
    static constexpr std::string_view RefusedText = GameTexts::Chinese(TextId::AdRefused);

    AdCard(std::shared_ptr<StandInRewardVideoAd> ad, bool noFill);

    // The card on the screen, if any.
    static AdCard* Find(engine::Scene& scene);

    float SecondsLeft() const { return m_SecondsLeft; }
    bool NoFill() const { return m_NoFill; }
    bool CountdownFinished() const { return m_Finished; }
    // The text the countdown label shows.
    const std::string& CountdownText() const;
    // The reward line ("观看完整视频可获得奖励：3次重置机会") and the notice under the countdown; empty
    // without fill.
    const std::string& RewardLine() const;
    const std::string& NoticeText() const;

    // The close button's centre and size, in screen pixels.
    engine::Vector2 CloseButtonCentre() const { return m_CloseCentre; }
    engine::Vector2 CloseButtonSize() const { return m_CloseSize; }

    // Takes the card down and reports the close (the close button does this).
    void Close();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowSeconds();
    bool OnCloseButton(engine::Vector2 point) const;

    std::shared_ptr<StandInRewardVideoAd> m_Ad;
    bool m_NoFill;
    float m_SecondsLeft;
    bool m_Finished = false;
    bool m_Closed = false;
    bool m_Captured = false;
    float m_PausedTimeScale = 1.0f;
    int m_PressedId = 0;
    bool m_Pressed = false;
    int m_ShownSeconds = -1;
    engine::Vector2 m_CloseCentre{0.0f, 0.0f};
    engine::Vector2 m_CloseSize{0.0f, 0.0f};
    engine::Handle<engine::TextLabel> m_Countdown;
    engine::Handle<engine::TextLabel> m_Reward;
    engine::Handle<engine::TextLabel> m_Notice;
};

} // namespace sdk
