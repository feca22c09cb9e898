#pragma once

// The board's action queue. A swipe is played at once when the board is at rest; while a move
// animates (or the swiped node still waves in) it waits in a queue of two, and a third is
// dropped. During a tutorial only the expected swipe is played; any other is ignored without
// feedback. A played swipe goes to the controller; an accepted move is animated through the view
// updater and the board re-coloured, a refused one shakes or rolls the node with its sound. When
// an animation ends, the next queued swipe plays, or, if the puzzle is won, the win plays: win
// sound, the final node spins with its arcs, the board waves out and PuzzleWin is raised.
//
// Queued swipes hold weak handles with the board's generation: a swipe whose node view is gone,
// or that was made on an earlier board, is dropped when its turn comes. Init, DestroyBoard and a
// win empty the queue. Each animation end plays one queued swipe; one whose node still moves
// goes back to the end of the queue and waits. Once the board is at rest (no move animates, the
// oldest swipe's node stands still, as after the wave-in) the oldest queued swipe plays, one a
// frame. No walk over the queue runs longer than the queue.
//
// A win plays once the board is at rest and has finished waving in: after the winning move's
// animation, or, for a board already won when it is built, once it has landed (never inside the
// controller's Init). HoldWin keeps a won board at rest instead, waiting for the player (the
// level list does so for a level that comes back after its own win); a new build ends the hold.
//
// Every swipe that reaches the board is recorded in the event log as
//   move  level, x, y, direction, kind (pull or push), accepted, reason (when not accepted:
//         no-arc, no-field, not-island, blocked, tutorial, queue-full), feedback (roll, shake
//         or none)
// and a win as
//   win   level, moves, best (after this win)

#include <cstdint>
#include <deque>
#include <string_view>

#include "core/data/Direction.h"
#include "engine/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace View::Control
{
class GameBoardAudio;
class MoveDisplay;
} // namespace View::Control
namespace View::Items
{
class NodeView;
}

namespace View::Game
{

class PuzzleState;
class PuzzleView;

class BoardAction : public engine::Component
{
public:
    static constexpr int MaxMovesInQueue = 2;

    engine::Event<int> PuzzleWin;

    void Init();
    void Play(Items::NodeView& nodeView, Core::Data::Direction dir);
    void Play(Items::NodeView& nodeView);
    void HighlightAll();
    void OnViewUpdated();
    void ClearQueue();
    // Keeps a won board at rest, or lets its win play (true until the board is built again).
    void HoldWin(bool hold);
    // The board's puzzle is won and its win is still to be played out (not held).
    bool WinUnderWay() const;

    bool ViewUpdating() const { return _viewUpdating; }
    std::size_t QueuedCount() const { return _moveQueue.size(); }
    int NumActions() const { return _numActions; }
    // Something of this board still moves or waits: for scripted runs.
    const char* BusyReason() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Queued
    {
        engine::Handle<Items::NodeView> NodeView;
        Core::Data::Direction Direction;
        std::uint64_t Generation;
    };

    // Plays a queued swipe; false when it was dropped (its board or node view has gone).
    bool PlayQueued(const Queued& entry);
    void PlayNextQueued();
    bool WinDue() const;
    void WriteMove(const Items::NodeView& nodeView, Core::Data::Direction dir, bool pull, bool accepted,
                   std::string_view reason, std::string_view feedback) const;
    void PlayWin();

    PuzzleView* _puzzleView = nullptr;
    PuzzleState* _puzzleState = nullptr;
    engine::Handle<Control::MoveDisplay> _moveDisplay;
    Control::GameBoardAudio* _gameAudio = nullptr;
    std::deque<Queued> _moveQueue;
    bool _viewUpdating = false;
    int _numActions = 0;
    bool _winHeld = false;
    engine::EventToken _viewToken = 0;
    std::uint64_t _idleCheck = 0;
};

} // namespace View::Game
