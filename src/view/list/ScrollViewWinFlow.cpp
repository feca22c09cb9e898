// The flow from a won level to the next: the winning move's values are kept for the completion
// event, the win is reported when the board has been sent away, the list moves on to the next
// level that builds and starts it half a second later; the win card leaves before that board
// flies in. Until then the win is under way, and the restart and level-select presses are
// ignored. The last level's win says that every level is
// done and starts the last level again.

#include "view/list/ScrollView.h"

#include <string>

#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "infra/texts/GameTexts.h"
#include "view/board/GameBoardAudio.h"
#include "view/hud/NavigationScript.h"
#include "view/hud/TipPanel.h"
#include "view/hud/WinMoment.h"
#include "view/play/BoardAction.h"
#include "view/play/LevelStoreHost.h"
#include "view/play/PlayComponents.h"
#include "view/play/PuzzleInfo.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

namespace
{
// How long before the next board starts to fly in the win card has gone.
constexpr float CardClearance = 0.05f;
} // namespace

bool ScrollView::WinUnderWay() const
{
    if (_winStartId != 0 && Tweens().IsTweening(_winStartId)) return true;
    if (_scrollEnabled) return false;
    engine::GameObject* obj = LiveObject(_selectedLevel);
    const auto* action = obj != nullptr ? obj->GetComponent<Game::BoardAction>() : nullptr;
    return action != nullptr && action->WinUnderWay();
}

void ScrollView::CancelWinFlow()
{
    engine::TweenManager& tweens = Tweens();
    if (_winStartId != 0) tweens.Cancel(_winStartId);
    if (_winScrollId != 0) tweens.Cancel(_winScrollId);
    _winStartId = 0;
    _winScrollId = 0;
}

void ScrollView::OnLevelStateChanged(const Core::Game::Level& /*level*/, bool win)
{
    if (win)
    {
        // The completion event reports the level as it was built, before this win is stored:
        // the board is sent away before the win reaches the list, so its values are taken now.
        if (Game::PuzzleState* state = LevelState(_subscribed.Level))
            if (const Core::Game::Level* record = state->Metadata())
                _completion = Completion{_subscribed.Level,        record->Name(),     state->NumMoves(),
                                         record->MovesBestScore(), state->TimeElapsed, record->WinCount()};
    }
}

void ScrollView::OnPuzzleWin(int level)
{
    SetBoardEnabled(_selectedLevel, false);
    // Only the board's sounds come back, so that the leaving board is heard.
    if (engine::GameObject* obj = LevelObject(_selectedLevel))
        if (auto* audio = obj->GetComponent<GameBoardAudio>()) audio->SetEnabled(true);
    Unsubscribe();

    Completion done;
    const auto& records = Core::Game::Levels::CurrentLevels().Levels();
    if (_completion && _completion->Level == level)
        done = *_completion;
    else if (level >= 0 && static_cast<std::size_t>(level) < records.size())
    {
        // A board won as it was built had no winning move: the level as stored is the level as
        // it was built.
        const Core::Game::Level& record = records[static_cast<std::size_t>(level)];
        done =
            Completion{level, record.Name(), record.Moves(), record.MovesBestScore(), 0.0, record.WinCount()};
    }
    _completion.reset();
    // The play time runs on through the winning move's animation: it is read now, as the win
    // arrives (the board was sent away just before, which stopped its counter).
    if (Game::PuzzleState* state = LevelState(level)) done.TimeElapsed = state->TimeElapsed;
    engine::Application::Current().GetAnalytics().CustomEvent(CompleteEvent,
                                                              {{"level.name", done.Name},
                                                               {"level.moves", done.Moves},
                                                               {"level.movesBestScore", done.MovesBestScore},
                                                               {"level.timeElapsed", done.TimeElapsed},
                                                               {"level.winCount", done.WinCount}});

    ShowWinMoment(level, done.Moves, done.MovesBestScore);

    // The next level that builds; after the last one the last level starts again.
    int next = ListGeometry::Neighbour(_bounds.Levels, level, +1);
    if (next < 0)
    {
        next = LevelObject(level) != nullptr ? level : _selectedLevel;
        if (NavigationScript* nav = _navigation.Get())
            nav->ShowTip(std::string(GameTexts::Get(TextId::AllLevelsDone)));
    }
    _selectedLevel = next;
    SetBoardEnabled(next, false);
    Subscribe(next);

    CancelWinFlow();
    const float centre = _bounds.Levels[static_cast<std::size_t>(next)].Centre();
    _winScrollId = Tweens()
                       .MoveLocal(GetGameObject(), {0.0f, centre, 0.0f}, ListMoveTime)
                       .SetDelay(WinScrollDelay)
                       .SetEase(engine::EaseKind::InOutSine)
                       .Id();
    engine::Handle<ScrollView> self(this);
    _winStartId = Tweens()
                      .DelayedCall(&GetGameObject(), WinStartDelay,
                                   [self, level, next]
                                   {
                                       if (ScrollView* list = self.Get()) list->StartWonNext(level, next);
                                   })
                      .Id();

    const int after = ListGeometry::Neighbour(_bounds.Levels, next, +1);
    if (after >= 0)
        if (Game::PuzzleState* state = LiveState(after))
        {
            state->DestroyBoard(false);
            if (Game::PuzzleInfo* caption = Caption((after))) caption->Hide();
        }
}

void ScrollView::StartWonNext(int won, int next)
{
    _winStartId = 0;
    Game::PuzzleState* state = LevelState(next);
    if (state == nullptr) return;
    state->SetBoardEnabled(true);
    state->Init(next, 1.0f, 1.0f, false);
    // The win card makes way for the board that comes in: it has shrunk away just before the
    // first of its nodes and the lattice start to fly in.
    if (WinMoment* win = WinMoment::Find(GetScene()))
    {
        const GameDef& def = GameDef::Get();
        win->Leave(def.MotionDelay(def.WaveInMoveDelayStart) - CardClearance);
    }
    // The level just won comes back (the last one): a board won as it is built waits at rest
    // for the player instead of winning again, and again.
    if (next == won)
        if (auto* action = state->GetComponent<Game::BoardAction>()) action->HoldWin(true);
    if (auto* view = state->GetComponent<Game::PuzzleView>()) view->OnViewUpdated();
    // The level started becomes the player's current level, as one entered from the list does:
    // the game opens there next time, not on the level just won.
    SaveBoard(state);
    WriteLevelEvent(next, "play");
    ShowPlayHud(next, false);
    ReleaseFarLevels();
}

} // namespace View::Control
