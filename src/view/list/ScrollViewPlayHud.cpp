// What the list tells the play screen's HUD: the caption of the level entering play, the
// list's hints while the list is shown, and the win moment as a won board is sent away.

#include "view/list/ScrollView.h"

#include <algorithm>
#include <string>

#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "infra/texts/LevelTexts.h"
#include "view/hud/HudTexts.h"
#include "view/hud/LevelCaption.h"
#include "view/hud/TableText.h"
#include "view/hud/WinMoment.h"
#include "view/play/LevelPars.h"

namespace View::Control
{

namespace
{

// The list's hints hang below the object tagged "ListHints", shown in list mode only.
engine::GameObject* ListHints(const engine::Scene& scene)
{
    return scene.FindWithTag("ListHints");
}

void ShowHints(engine::GameObject& hints, bool shown)
{
    for (engine::Transform* child : hints.GetTransform().Children())
        child->GetGameObject().SetActive(shown);
}

} // namespace

void ScrollView::ShowPlayHud(int level, bool listMode)
{
    engine::Scene& scene = GetScene();
    LevelCaption* caption = LevelCaption::Find(scene);
    if (engine::GameObject* hints = ListHints(scene)) ShowHints(*hints, listMode);
    if (listMode)
    {
        if (caption != nullptr) caption->Hide();
        if (WinMoment* win = WinMoment::Find(scene)) win->Hide();
        ShowListHint(level);
        return;
    }
    if (caption == nullptr) return;
    const auto& levels = Core::Game::Levels::CurrentLevels().Levels();
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size())
    {
        caption->Hide();
        return;
    }
    const Core::Game::Level& record = levels[static_cast<std::size_t>(level)];
    caption->Show(level, LevelTexts::Name(record), LevelTexts::Description(record));
}

void ScrollView::ShowListHint(int level)
{
    engine::GameObject* hints = ListHints(GetScene());
    engine::Transform* open =
        hints != nullptr ? hints->GetTransform().Find("TapToOpenAnchor/TapToOpen") : nullptr;
    auto* label = open != nullptr ? open->GetGameObject().GetComponent<engine::TextLabel>() : nullptr;
    if (label == nullptr) return;
    const bool locked = level > Core::Game::Levels::LockMaxLevel();
    // The hint follows the language switch; which text it shows follows the board at the centre.
    const TextId text = locked ? TextId::Locked : TextId::TapToOpen;
    if (auto* table = label->GetGameObject().GetComponent<TableText>())
    {
        table->Id = text;
        table->Refresh();
    }
    else if (label->Text != GameTexts::Get(text))
        label->Text = std::string(GameTexts::Get(text));
}

void ScrollView::ShowWinMoment(int level, std::int64_t moves, std::int64_t bestBefore)
{
    WinMoment* win = WinMoment::Find(GetScene());
    if (win == nullptr) return;
    // The best this win leaves: the stored one is written as the win is saved, so it is made
    // here from the best before the win and the pushes of the win.
    const std::int64_t best = bestBefore > 0 ? std::min(bestBefore, moves) : moves;
    const std::optional<std::int64_t> par = Game::LevelPars::Par(level);
    win->Show(level, moves, best, par, Game::LevelPars::Stars(best, par),
              bestBefore > 0 && moves < bestBefore);
}

} // namespace View::Control
