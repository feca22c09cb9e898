/*
 * Owns the puzzle model of the board in play and keeps the views' lookup maps in step with it.
 * Init replaces the board: the old views leave, the old model is retired, the spawner builds a new
 * one, and a saved pull is replayed. Play takes a swipe, lets the swipe rule judge it, changes the
 * model and the arc map through PullArc or PushArc, and then announces the new snapshot through
 * LevelStateChanged. The query methods translate the model's nodes, arcs and fields into views by
 * looking up their positions.
 */
#include "view/play/PuzzleState.h"

#include <algorithm>

#include "core/data/DirectionExtensions.h"
#include "core/data/PlayerState.h"
#include "core/game/PlayRecord.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "infra/tools/MyTools.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/GameBoardAudio.h"
#include "view/board/NodeView.h"
#include "view/play/BoardAction.h"
#include "view/play/BoardInput.h"
#include "view/play/PuzzleView.h"

namespace View::Game
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::Point;
using Core::Data::PointDir;

PuzzleState::PuzzleState() = default;
PuzzleState::~PuzzleState() = default;

void PuzzleState::Awake()
{
    _puzzleSpawner = GetComponent<PuzzleSpawner>();
    _puzzleView = GetComponent<PuzzleView>();
    _boardInput = GetComponent<BoardInput>();
    _boardAction = GetComponent<BoardAction>();
    _gameAudio = GetComponent<Control::GameBoardAudio>();
}

void PuzzleState::Update()
{
    // Play time runs only while Started is set: Init sets it, Save and DestroyBoard clear it.
    if (_saveState.Started) TimeElapsed += GetTime().DeltaTime();
    const double now = GetTime().Elapsed();
    std::erase_if(_retired, [now](const Retired& r) { return now >= r.FreeAt; });
}

void PuzzleState::OnDestroy()
{
    // The views go with the scene; nothing reads a model after this.
    _retired.clear();
}

// Hands the model to _retired, where Update drops it after RetiredBoardLifetime, so views still
// animating away can go on reading it. The generation rises even when there was no puzzle, and
// _playerState is cleared because it points into the model given up.
void PuzzleState::Retire()
{
    ++_generation;
    if (_puzzle) _retired.push_back({std::move(_puzzle), GetTime().Elapsed() + RetiredBoardLifetime});
    _playerState = nullptr;
}

void PuzzleState::Init(int level, float animationSpeed, float delayScale, bool restart)
{
    if (_puzzleSpawner == nullptr) return;
    // A level out of range returns before anything is touched, so the board in play stays as it
    // was.
    if (level < 0 || level >= _puzzleSpawner->LevelCount())
    {
        engine::Log::Warning("Requested level is outside of bounds, ignoring request");
        return;
    }
    _initializing = true;
    // A restart of the level shown goes on counting its play time from where the counter is.
    const bool keepTime = restart && _saveState.Started && _puzzle != nullptr && CurrentLevel == level;
    const double timeSpent = TimeElapsed;
    // The views are sent away first and the model is retired after them. Without Retire, the
    // assignment from SpawnBoard below would let go of the old model while its views may still be
    // leaving.
    _puzzleSpawner->DestroyBoard(true);
    _lastNodePulled = nullptr;
    PulledArcView = nullptr;
    PushNodePath.clear();
    Retire();
    _saveState.Started = true;

    _puzzle = _puzzleSpawner->SpawnBoard(level, animationSpeed, delayScale, restart);
    _playerState = _puzzle ? &_puzzle->PlayerState() : nullptr;
    CurrentLevel = level;

    _arcMap.Reset(_puzzleSpawner->ArcMap());
    _fieldMap.Reset(_puzzleSpawner->FieldMap());
    // Nodes are looked up in the spawner's own map through a pointer, while the arc map is a
    // member here because PullArc and PushArc edit it.
    _nodeMap = &_puzzleSpawner->NodeMap();

    if (_boardAction != nullptr) _boardAction->Init();
    const Core::Items::Node* start = _puzzle ? _puzzle->StartNode() : nullptr;
    if (_puzzleView != nullptr)
        _puzzleView->Init(start != nullptr ? start->Position() : Point{},
                          _puzzle ? _puzzle->BoardSize() : Point{});
    if (_boardInput != nullptr) _boardInput->Init(_nodeMap);
    GetGameObject().SetName("PuzzleGame (" + std::to_string(level) + ")*");

    // The counter takes the stored time: a rebuild of the level must not add it again.
    TimeElapsed = keepTime ? timeSpent : _puzzle ? _puzzle->Metadata().TimeElapsed() : 0.0;

    const Direction startPull = _puzzle ? _puzzle->Metadata().StartPull() : Direction::None;
    if (startPull != Direction::None && start != nullptr)
    {
        Items::NodeView* nodeView = NodeViewAt(start->Position());
        // The saved pull goes through Play like a player's swipe, so the model, the arc map and
        // PulledArcView all agree before the view is rotated to match.
        const bool pulled = nodeView != nullptr && Play(*nodeView, startPull).Accepted();
        if (pulled)
        {
            _puzzleView->Rotate(*nodeView, PulledArcView, startPull, true);
            if (_boardAction != nullptr) _boardAction->HighlightAll();
            MyTools::Notify(LevelStateChanged, LevelState(), Win());
        }
        else
        {
            // The saved record asks for a pull the board refuses: start idle.
            engine::Log::Warning("The saved pull of level " + std::to_string(level) +
                                 " is not possible on its board; the level starts with nothing held");
            PulledArcView = nullptr;
            _lastNodePulled = nullptr;
        }
    }
    _initializing = false;
}

void PuzzleState::Save(int level, float animationSpeed, float delayScale)
{
    // Only stores the request; clearing Started is what lets InitSaved act on it. After Save(4,
    // ...) the first InitSaved opens level 4, and a second one does nothing because Init has set
    // Started.
    _saveState = {false, level, animationSpeed, delayScale};
}

void PuzzleState::InitSaved()
{
    if (!_saveState.Started) Init(_saveState.Level, _saveState.AnimationSpeed, _saveState.DelayScale, false);
}

void PuzzleState::DestroyBoard(bool playSound)
{
    _lastNodePulled = nullptr;
    // The queue is emptied before the views go, so no waiting swipe is left for a board that is
    // being removed.
    if (_boardAction != nullptr) _boardAction->ClearQueue();
    if (_puzzleSpawner != nullptr) _puzzleSpawner->DestroyBoard(playSound);
    // The model stays until the views have left; completions of this board are stale from now.
    Retire();
    PulledArcView = nullptr;
    PushNodePath.clear();
    _arcMap.Clear();
    _fieldMap.Clear();
    _saveState.Started = false;
}

void PuzzleState::SetBoardEnabled(bool enabled)
{
    // Switches input, the action queue and sound, but leaves the model, the views and the play
    // time alone.
    if (_boardInput != nullptr) _boardInput->SetEnabled(enabled);
    if (_boardAction != nullptr) _boardAction->SetEnabled(enabled);
    if (_gameAudio != nullptr) _gameAudio->SetEnabled(enabled);
    _boardEnabled = enabled;
}

void PuzzleState::NextLevel(float /*delay*/)
{
    const int count = _puzzleSpawner != nullptr ? _puzzleSpawner->LevelCount() : 0;
    // On the last level this builds the same level again: with 10 levels, index 9 stays 9.
    Init(CurrentLevel + 1 < count ? CurrentLevel + 1 : CurrentLevel, 1, 1, false);
}

void PuzzleState::PrevLevel(float /*delay*/)
{
    Init(std::max(CurrentLevel - 1, 0), 1, 1, false);
}

void PuzzleState::RestartLevel(float /*delay*/)
{
    Init(CurrentLevel, 1, 1, true);
}

Core::Game::SwipeMove PuzzleState::Play(Items::NodeView& nodeView, Direction dir)
{
    Core::Game::SwipeMove move;
    move.Refusal = Core::Game::SwipeRefusal::NoArc;
    if (!_puzzle) return move;
    const Point pos = nodeView.Position();
    // The swipe rule says what the swipe asks for (and why not); the two halves below play it
    // on the model and keep the arc views in step.
    move = Core::Game::SwipeRule::Judge(*_puzzle, PointDir{pos, dir});
    if (!move.Accepted()) return move;

    if (move.Kind == Core::Game::SwipeKind::Pull)
    {
        // The arc lying behind the node, seen from the swipe.
        Items::ArcView* arcView = nullptr;
        _arcMap.TryGetArc(pos, DirectionExtensions::Opposite(dir), arcView);
        // The rule has accepted the swipe, but the pull can still fail when the map has no view
        // for the arc or the model refuses. The move is then reported as Blocked, and no one is
        // notified.
        if (arcView == nullptr || !PullArc(*arcView, dir))
        {
            move.Refusal = Core::Game::SwipeRefusal::Blocked;
            return move;
        }
        _lastNodePulled = &nodeView;
    }
    else
    {
        // The field leaving the node in the swipe direction.
        Items::FieldView* fieldView = nullptr;
        _fieldMap.TryGetField(pos, dir, fieldView);
        if (fieldView == nullptr || !PushArc(nodeView, *fieldView))
        {
            move.Refusal = Core::Game::SwipeRefusal::Blocked;
            return move;
        }
        // Cleared only once the push has succeeded, so a refused push keeps the previous path. The
        // new path leads from the node of the last pull to the node pushed from, leaving out nodes
        // that have no view.
        PushNodePath.clear();
        if (_lastNodePulled != nullptr && _lastNodePulled->Node() != nullptr && nodeView.Node() != nullptr)
            for (Core::Items::Node* node : _playerState->PushPath(_lastNodePulled->Node(), nodeView.Node()))
                if (Items::NodeView* view = NodeViewAt(node->Position())) PushNodePath.push_back(view);
        // The arc always travels at least to the node it is pushed from.
        if (PushNodePath.empty()) PushNodePath.push_back(&nodeView);
    }
    // Sent after the model, the arc map and the path have all changed, so a subscriber that reads
    // this object sees the finished move.
    MyTools::Notify(LevelStateChanged, LevelState(), Win());
    return move;
}

bool PuzzleState::PullArc(Items::ArcView& arcView, Direction dir)
{
    // Only one arc can be held at a time.
    if (!_puzzle || _puzzle->IsPulled() || arcView.Arc() == nullptr) return false;
    const Core::Items::Arc* arc = arcView.Arc();
    // Both ends are read before the model changes the arc, because the map entries to remove are
    // filed under the old places.
    const Point pos = arc->Position();
    const Point connected = arc->ConnectedPosition();
    const Direction arcDir = arc->Direction();
    if (!_puzzle->PullArc(arcView.Arc(), dir)) return false;
    engine::Log::Info("Pull");
    PulledArcView = &arcView;
    // An arc is filed under both its ends, so it is found from either node. One at (2, 3) pointing
    // right to (3, 3) has an entry at (2, 3) facing right and one at (3, 3) facing left; both must
    // go.
    _arcMap.Remove(pos, arcDir);
    _arcMap.Remove(connected, DirectionExtensions::Opposite(arcDir));
    return true;
}

bool PuzzleState::PushArc(Items::NodeView& nodeView, Items::FieldView& fieldView)
{
    // The model's PushArc comes last in the condition, so a failed check leaves the model
    // unchanged.
    if (!_puzzle || nodeView.Node() == nullptr || !_playerState->HasNodeAt(nodeView.Node()) ||
        !_puzzle->PushArc(fieldView.Field()))
        return false;
    engine::Log::Info("Push");
    if (PulledArcView != nullptr && PulledArcView->Arc() != nullptr)
    {
        // Read after the push, so the arc is filed under its new ends. PulledArcView is not
        // cleared here; IsPulled tells whether an arc is held.
        const Core::Items::Arc* arc = PulledArcView->Arc();
        _arcMap.Add(arc->Position(), arc->Direction(), PulledArcView);
        _arcMap.Add(arc->ConnectedPosition(), DirectionExtensions::Opposite(arc->Direction()), PulledArcView);
    }
    return true;
}

bool PuzzleState::IsPulled() const
{
    return _puzzle && _puzzle->IsPulled();
}

Point PuzzleState::PullPosition() const
{
    return _playerState != nullptr ? _playerState->PullPosition() : Point{};
}

std::int64_t PuzzleState::NumMoves() const
{
    return _puzzle ? _puzzle->NumMoves() : 0;
}

std::int64_t PuzzleState::MovesBestScore() const
{
    return _puzzle ? _puzzle->MovesBestScore() : 0;
}

const Core::Game::Level* PuzzleState::Metadata() const
{
    return _puzzle ? &_puzzle->Metadata() : nullptr;
}

bool PuzzleState::Win() const
{
    return _puzzle && _puzzle->Win();
}

const std::vector<PointDir>* PuzzleState::Tutorial() const
{
    if (!_puzzle || !_puzzle->Metadata().Tutorial()) return nullptr;
    // Points into the current puzzle's metadata, so it must not be kept across Init or
    // DestroyBoard.
    return &*_puzzle->Metadata().Tutorial();
}

int PuzzleState::TutorialNum() const
{
    // Index of the next tutorial step, with a pull and a push for each move: after 3 moves with an
    // arc held it is 2 * 3 + 1 = 7.
    return static_cast<int>(2 * NumMoves() + (IsPulled() ? 1 : 0));
}

bool PuzzleState::IsTutorial() const
{
    const auto* tutorial = Tutorial();
    // The tutorial shows only until the level has been won once, and ends when its steps run out:
    // 4 steps cover indices 0 to 3, so it is over after 2 moves. The test for a negative index
    // must precede the unsigned cast.
    return tutorial != nullptr && _puzzle->Metadata().WinCount() <= 0 && TutorialNum() >= 0 &&
           static_cast<std::size_t>(TutorialNum()) < tutorial->size();
}

PointDir PuzzleState::TutorialMove() const
{
    // Without a tutorial step this is a default PointDir, so callers should ask IsTutorial first.
    return IsTutorial() ? (*Tutorial())[static_cast<std::size_t>(TutorialNum())] : PointDir{};
}

Items::NodeView* PuzzleState::NodeViewAt(Point pos) const
{
    if (_nodeMap == nullptr) return nullptr;
    const auto* found = _nodeMap->Find(pos);
    return found != nullptr ? *found : nullptr;
}

namespace
{

// Maps each item to its view in the set's order and drops those without one. The call on
// set.begin() sits inside decltype and is never run, so an empty set is fine.
template <class Set, class F> auto Collect(const Set& set, F&& lookup)
{
    using View = std::remove_pointer_t<decltype(lookup(*set.begin()))>;
    std::vector<View*> out;
    for (const auto& item : set)
        if (View* v = lookup(item)) out.push_back(v);
    return out;
}

} // namespace

std::vector<Items::NodeView*> PuzzleState::PlayerNodes() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->PlayerNodes(),
                   [&](Core::Items::Node* n) { return NodeViewAt(n->Position()); });
}

std::vector<Items::NodeView*> PuzzleState::NonPlayerNodes() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->NonPlayerNodes(),
                   [&](Core::Items::Node* n) { return NodeViewAt(n->Position()); });
}

std::vector<Items::ArcView*> PuzzleState::PlayerArcs() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->PlayerArcs(),
                   [&](Core::Items::Arc* a)
                   {
                       Items::ArcView* v = nullptr;
                       // PullArc took a held arc out of the map, so there is nothing to look up.
                       // Returning v instead of nullptr keeps the lambda's return type the same on
                       // both paths.
                       if (a->IsPulled()) return v;
                       _arcMap.TryGetArc(a->Position(), a->Direction(), v);
                       return v;
                   });
}

std::vector<Items::ArcView*> PuzzleState::NonPlayerArcs() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->NonPlayerArcs(),
                   [&](Core::Items::Arc* a)
                   {
                       Items::ArcView* v = nullptr;
                       if (a->IsPulled()) return v;
                       _arcMap.TryGetArc(a->Position(), a->Direction(), v);
                       return v;
                   });
}

std::vector<Items::FieldView*> PuzzleState::PushFields() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->PushFields(),
                   [&](Core::Items::Field* f)
                   {
                       Items::FieldView* v = nullptr;
                       // Moves never edit the field map, so a field keeps the entry it got in Init
                       // until the board is replaced or destroyed.
                       _fieldMap.TryGetField(f->Position(), f->Direction(), v);
                       return v;
                   });
}

std::vector<Items::FieldView*> PuzzleState::NonPushFields() const
{
    if (_playerState == nullptr) return {};
    return Collect(_playerState->NonPushFields(),
                   [&](Core::Items::Field* f)
                   {
                       Items::FieldView* v = nullptr;
                       _fieldMap.TryGetField(f->Position(), f->Direction(), v);
                       return v;
                   });
}

Core::Game::Level PuzzleState::LevelState() const
{
    // Without a puzzle this is an empty Level, which is why a caller that saves it checks
    // HasPuzzle first.
    return _puzzle ? Core::Game::PlayRecord(*_puzzle, CurrentLevel, TimeElapsed) : Core::Game::Level{};
}

} // namespace View::Game
