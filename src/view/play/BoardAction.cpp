#include "view/play/BoardAction.h"

#include "core/data/DirectionExtensions.h"
#include "core/items/Arc.h"
#include "core/items/Node.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "infra/tools/MyTools.h"
#include "view/audio/GameClip.h"
#include "view/board/ArcView.h"
#include "view/board/Colorizer.h"
#include "view/board/GameBoardAudio.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/MoveDisplay.h"
#include "view/play/CursorSwipe.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/tuning/AccessPrefs.h"

#include <vector>

namespace View::Game
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;

namespace
{

const char* DirectionName(Direction dir)
{
    switch (dir)
    {
    case Direction::Up:
        return "Up";
    case Direction::Down:
        return "Down";
    case Direction::Left:
        return "Left";
    case Direction::Right:
        return "Right";
    case Direction::None:
        break;
    }
    return "None";
}

// The pulses of a move and of a refusal the player sees (milliseconds on, off, on).
const std::vector<int> MovePulse = {15};
const std::vector<int> RefusalPulse = {25, 60, 25};

// A pulse where the device vibrates and the player has not switched haptics off.
void Pulse(const std::vector<int>& pattern)
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr || !app->CanVibrate() || !Control::AccessPrefs::HapticsOn(app->Prefs())) return;
    app->Vibrate(pattern);
}

} // namespace

void BoardAction::Awake()
{
    _puzzleView = GetComponent<PuzzleView>();
    _puzzleState = GetComponent<PuzzleState>();
    _gameAudio = GetComponent<Control::GameBoardAudio>();
    _moveDisplay = Control::MoveDisplay::Find(GetScene());
    if (_puzzleView != nullptr) _viewToken = _puzzleView->ViewUpdated.Subscribe([this] { OnViewUpdated(); });
    _idleCheck = engine::ScriptProbe::AddIdleCheck([this] { return BusyReason(); });
}

void BoardAction::OnDestroy()
{
    engine::ScriptProbe::Remove(_idleCheck);
    if (_puzzleView != nullptr) _puzzleView->ViewUpdated.Unsubscribe(_viewToken);
}

void BoardAction::Init()
{
    _numActions = 0;
    _viewUpdating = false;
    _winHeld = false;
    _moveQueue.clear();
}

void BoardAction::ClearQueue()
{
    _moveQueue.clear();
}

void BoardAction::OnDisable()
{
    // Swipes waiting for a board that leaves play (the list opened during a move or the wave-in)
    // were meant for that moment; they are not played when the board is entered again later.
    _moveQueue.clear();
}

void BoardAction::Update()
{
    // A win waits for the board to be at rest: a board that was won when it was built (its final
    // node on the start island) has its win once it has landed, never inside its own build.
    if (WinDue())
    {
        PlayWin();
        return;
    }
    // Nothing ends an animation when the wave-in ends, nor after a swipe the tutorial ignored:
    // the oldest queued swipe plays once the board is at rest and its node has stopped moving,
    // one a frame.
    if (_viewUpdating || _moveQueue.empty() || _puzzleState == nullptr) return;
    const Queued& oldest = _moveQueue.front();
    const Items::NodeView* nodeView = oldest.NodeView.Get();
    const bool stale = nodeView == nullptr || oldest.Generation != _puzzleState->Generation();
    if (!stale && Tweens().IsTweening(nodeView->GetGameObject())) return;
    PlayNextQueued();
}

bool BoardAction::WinDue() const
{
    if (!IsActiveAndEnabled() || _viewUpdating || _winHeld || _puzzleState == nullptr ||
        !_puzzleState->HasPuzzle() || _puzzleState->Initializing() || !_puzzleState->Win())
        return false;
    const PuzzleSpawner* spawner = _puzzleState->Spawner();
    return spawner != nullptr && spawner->FinishedSpawn;
}

bool BoardAction::WinUnderWay() const
{
    return _puzzleState != nullptr && _puzzleState->HasPuzzle() && _puzzleState->Win() && !_winHeld;
}

void BoardAction::HoldWin(bool hold)
{
    _winHeld = hold;
}

void BoardAction::PlayNextQueued()
{
    // One swipe per call: the first entry that still belongs to this board is played (or goes
    // back to the end of the queue when its node still moves, to wait for a later turn). Entries
    // of a board that has gone are dropped on the way; the walk never runs longer than the queue.
    for (std::size_t left = _moveQueue.size(); left > 0 && !_moveQueue.empty(); --left)
    {
        const Queued entry = _moveQueue.front();
        _moveQueue.pop_front();
        if (PlayQueued(entry)) return;
    }
}

bool BoardAction::PlayQueued(const Queued& entry)
{
    engine::ScriptProbe::CountWorkStep();
    Items::NodeView* nodeView = entry.NodeView.Get();
    // A swipe made on a board that has gone, or whose node view has gone, is not played.
    if (nodeView == nullptr || _puzzleState == nullptr || entry.Generation != _puzzleState->Generation())
        return false;
    Play(*nodeView, entry.Direction);
    return true;
}

void BoardAction::WriteMove(const Items::NodeView& nodeView, Direction dir, bool pull, bool accepted,
                            std::string_view reason, std::string_view feedback) const
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr) return;
    nlohmann::json entry = {{"level", _puzzleState != nullptr ? _puzzleState->CurrentLevel : 0},
                            {"x", nodeView.Position().x},
                            {"y", nodeView.Position().y},
                            {"direction", DirectionName(dir)},
                            {"kind", pull ? "pull" : "push"},
                            {"accepted", accepted}};
    if (!accepted) entry["reason"] = std::string(reason);
    entry["feedback"] = std::string(feedback);
    app->Events().Write("move", std::move(entry));
}

void BoardAction::Play(Items::NodeView& nodeView, Direction dir)
{
    if (!IsActiveAndEnabled() || _puzzleState == nullptr || _puzzleView == nullptr ||
        !_puzzleState->HasPuzzle())
        return;
    const bool pull = !_puzzleState->IsPulled();
    if (_viewUpdating || Tweens().IsTweening(nodeView.GetGameObject()))
    {
        if (static_cast<int>(_moveQueue.size()) >= MaxMovesInQueue)
        {
            WriteMove(nodeView, dir, pull, false, "queue-full", "none");
            return;
        }
        _moveQueue.push_back({engine::Handle<Items::NodeView>(nodeView), dir, _puzzleState->Generation()});
        return;
    }
    if (_puzzleState->IsTutorial())
    {
        const Core::Data::PointDir expected = _puzzleState->TutorialMove();
        if (!(expected.Point == nodeView.Position() && expected.Direction == dir))
        {
            WriteMove(nodeView, dir, pull, false, "tutorial", "none");
            return;
        }
    }
    _viewUpdating = true;
    const Core::Game::SwipeMove move = _puzzleState->Play(nodeView, dir);
    if (move.Accepted())
    {
        // A won board held at rest answers the player's move: a win it still shows then plays.
        _winHeld = false;
        WriteMove(nodeView, dir, pull, true, "", "none");
        Pulse(MovePulse);
        Items::ArcView* arcView = _puzzleState->PulledArcView;
        if (_puzzleState->IsPulled())
        {
            _puzzleView->Rotate(nodeView, arcView, dir, true);
            if (arcView != nullptr) arcView->PullSound();
            _puzzleView->Shake(dir);
        }
        else
        {
            _puzzleView->MoveRotate(_puzzleState->PushNodePath, arcView, dir, nullptr);
            _puzzleView->Shake(dir);
        }
        HighlightAll();
    }
    else
    {
        Data::ArcViewMap& arcs = _puzzleState->ArcMap();
        const bool open = !arcs.ContainsArc(nodeView.Position(), dir) &&
                          !arcs.ContainsArc(nodeView.Position(), DirectionExtensions::Opposite(dir));
        const bool atPull = _puzzleState->IsPulled() && nodeView.Position() == _puzzleState->PullPosition();
        const std::string_view reason = Core::Game::SwipeRule::ReasonName(move.Refusal);
        if (atPull || !open)
        {
            WriteMove(nodeView, dir, pull, false, reason, "shake");
            Pulse(RefusalPulse);
            _puzzleView->Shake(nodeView, dir);
            if (_gameAudio != nullptr) _gameAudio->Play(Control::GameClip::InvalidRotate, 0.0f, 1.0f, 0.0f);
        }
        else
        {
            WriteMove(nodeView, dir, pull, false, reason, "roll");
            Pulse(RefusalPulse);
            _puzzleView->Rotate(nodeView, dir, true);
            if (_gameAudio != nullptr) _gameAudio->Play(Control::GameClip::NodeRotate90, 0.0f, 1.0f, 0.0f);
        }
    }
    ++_numActions;
}

void BoardAction::Play(Items::NodeView& /*nodeView*/)
{
    // Taps on the board do nothing.
}

void BoardAction::HighlightAll()
{
    if (_puzzleState == nullptr || _puzzleView == nullptr) return;
    _puzzleView->Highlight(_puzzleState->NonPlayerNodes(), false);
    _puzzleView->Highlight(_puzzleState->PlayerNodes(), true);
    _puzzleView->Highlight(_puzzleState->NonPlayerArcs(), false);
    _puzzleView->Highlight(_puzzleState->PlayerArcs(), true);
    if (_puzzleState->PulledArcView != nullptr && _puzzleState->PulledArcView->GetColorizer() != nullptr)
        _puzzleState->PulledArcView->GetColorizer()->Highlight();
    _puzzleView->Highlight(_puzzleState->NonPushFields(), false);
    _puzzleView->Highlight(_puzzleState->PushFields(), true);
}

void BoardAction::OnViewUpdated()
{
    if (_puzzleState == nullptr) return;
    // An animation that ends after its board left play still ends: the board is not left
    // "animating" for the next time it is entered.
    _viewUpdating = false;
    if (!IsActiveAndEnabled()) return;
    if (Control::MoveDisplay* display = _moveDisplay.Get())
        display->UpdateText(_puzzleState->NumMoves(), _puzzleState->MovesBestScore(), _numActions == 0,
                            false);
    if (WinDue())
    {
        PlayWin();
        return;
    }
    // One queued swipe per animation end; the rest wait for the next one (or for the board to
    // come to rest, in Update).
    if (!_viewUpdating) PlayNextQueued();
}

void BoardAction::PlayWin()
{
    _moveQueue.clear();
    if (_gameAudio != nullptr) _gameAudio->Play(Control::GameClip::WinBoard, 0.0f, 1.0f, 0.0f);
    Tweens().Cancel(GetGameObject());
    for (Items::NodeView* nodeView : _puzzleState->PlayerNodes())
    {
        if (nodeView->Node() == nullptr || !nodeView->Node()->Final()) continue;
        Items::ArcView* arcView = _puzzleView->ConnectArcs(*nodeView);
        const Direction spin =
            arcView != nullptr && arcView->Arc() != nullptr ? arcView->Arc()->Direction() : Direction::Right;
        nodeView->WinAnimation(spin);
    }
    const int level = _puzzleState->CurrentLevel;
    const std::int64_t moves = _puzzleState->NumMoves();
    const std::int64_t best = _puzzleState->MovesBestScore();
    _puzzleState->DestroyBoard(true);
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("win", {{"level", level}, {"moves", moves}, {"best", best}});
    MyTools::Notify(PuzzleWin, level);
}

const char* BoardAction::BusyReason() const
{
    if (_puzzleState == nullptr || !_puzzleState->GetSaveState().Started) return nullptr;
    const PuzzleSpawner* spawner = _puzzleState->Spawner();
    if (spawner != nullptr && spawner->HasBoard() && !spawner->FinishedSpawn) return "the board is spawning";
    if (_viewUpdating) return "a move animates";
    if (!_moveQueue.empty()) return "a swipe is queued";
    // Tweens with an end: the board's own (framing slide, nudge), its views' and the caption's,
    // and the camera's zoom. Endless ones do not count: the final node's pulse, and the
    // tutorial hand, whose fades restart with every pass of its endless glide.
    const engine::GameObject& board = GetGameObject();
    if (Tweens().IsTweening(board)) return "the board moves";
    for (const engine::Transform* child : board.GetTransform().Children())
        if (child->GetGameObject().GetComponent<CursorSwipe>() == nullptr &&
            Tweens().IsTweeningFinite(child->GetGameObject()))
            return "the board moves";
    if (const engine::Camera* camera = engine::Camera::Main(GetScene()))
        if (Tweens().IsTweeningFinite(camera->GetGameObject())) return "the camera moves";
    return nullptr;
}

} // namespace View::Game
