#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Template.h"
#include "infra/texts/GameTexts.h"
#include "services/restart/ITipPanel.h"

#include <deque>
#include <string>
#include <string_view>

namespace View::Control
{

class TipItem;

// Short messages that rise and vanish ("请先完成前置关卡！", the restarts left, ...). Each tip runs
// on its own item, so several can be on screen at once: idle items wait in a queue and are
// taken oldest first; when none is idle a new one is built from the item template and placed
// under the template item's parent. Items live for the rest of the run.
//
// Every tip shown is recorded in the event log as "tip" {text}.
class TipPanel : public engine::Component, public ITipPanel
{
public:
    // The template item set up in the scene (hidden at creation) and the builder of its copies:
    // a live object cannot be copied, so the scene gives both.
    engine::Handle<TipItem> m_TipItem;
    engine::Template TipItemTemplate;
    // Not read.
    std::string info;

    void ShowTip(const std::string& text) override;
    void Open();
    void Close();

    // Items made so far (the template's copies) and those idle now.
    std::size_t ItemCount() const { return _made; }
    std::size_t IdleCount() const { return m_Items.size(); }

protected:
    void Awake() override;

private:
    TipItem* NewItem();

    std::deque<engine::Handle<TipItem>> m_Items;
    std::size_t _made = 0;
};

// The tips the shell shows itself, in Chinese (the game's default language); what is shown comes
// from GameTexts in the game's language.
namespace TipTexts
{
// A tap on a level that is still locked.
inline constexpr std::string_view LockedLevel = GameTexts::Chinese(TextId::LockedLevel);
// A restart of a level that this version of the game does not ship (it lives only in the
// saved progress of a longer pack): there is no start to rebuild it from.
inline constexpr std::string_view CannotRestart = GameTexts::Chinese(TextId::CannotRestart);
// The last level was won: every level is done.
inline constexpr std::string_view AllLevelsDone = GameTexts::Chinese(TextId::AllLevelsDone);
// The platform's notice "storage.unavailable": the device keeps no saved data (a browser
// without storage, or with its quota used up).
inline constexpr std::string_view StorageUnavailable = GameTexts::Chinese(TextId::StorageUnavailable);
// The platform's notice "datafolder.inuse": another copy of the game is running on the same
// saved data, which it keeps; this one plays on without saving.
inline constexpr std::string_view DataFolderInUse = GameTexts::Chinese(TextId::DataFolderInUse);
} // namespace TipTexts

} // namespace View::Control
