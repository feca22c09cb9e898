#pragma once

// A search for the fewest pushes that win a puzzle from the position it is in: at the start of
// a level or in the middle of a play, with or without an arc held.
//
// Pulls are free and pushes cost one move, so the search is a 0-1 breadth-first search over
// positions: which fields carry an arc, the length of the held arc (if any) and the island the
// player stands on. Two positions with the same arcs laid out and the player on the same island
// play exactly alike, whichever node of the island the player last moved to, and arcs of one
// length are interchangeable, so that is all a position needs to remember. The first winning
// position taken from the front of the queue is reached with the fewest pushes.
//
// Every swipe of the line found is one the game accepts (Core::Game::SwipeRule): a pull of an
// arc of the player's island, and a push from a node of the player's island onto a field
// leaving it.
//
// The search is bounded by the caller: a number of positions, the bytes the kept positions take
// and the steps of island walking. Past a bound it gives up and says after how many positions;
// it never reports such a search as unsolvable.
//
// A search can run in one call (Solver::Solve, Solver.h) or in slices (SolveSearch::Step): the
// search copies what it needs from the board when it is made and keeps no reference to the board
// or puzzle, so it can be made on the game's thread and stepped on a worker thread, or stepped a
// few hundred positions a frame where there are no threads.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/Point.h"
#include "core/data/PointDir.h"

namespace Core::Game
{
class GameBoard;
class Puzzle;
} // namespace Core::Game

namespace Core::Solve
{

// The bounds of one search.
struct SolveLimits
{
    // Positions kept (visited or waiting).
    std::size_t MaxPositions = 500'000;
    // Bytes those positions take: their keys, their records and the index that finds them.
    std::size_t MaxBytes = 64u << 20;
    // Steps of island walking (nodes and fields looked at), which bounds the time a board with
    // very many nodes can take even when few positions fit under the other bounds.
    std::uint64_t MaxWork = 600'000'000;
};

enum class SolveOutcome
{
    Solved,     // Pushes and Swipes hold the answer
    Unsolvable, // every reachable position was tried; none wins
    GaveUp,     // a bound was reached before an answer
};

struct SolveResult
{
    SolveOutcome Outcome = SolveOutcome::Unsolvable;
    // The fewest pushes still needed to win (Solved only); 0 when the position is won already.
    std::int64_t Pushes = 0;
    // A winning line from the position: pulls and pushes alternating, starting with a push when
    // an arc is held (Solved only).
    std::vector<Data::PointDir> Swipes;
    // Positions the search kept.
    std::size_t Positions = 0;

    // The first swipe of the line; nothing when not solved or already won.
    std::optional<Data::PointDir> NextSwipe() const;
    // "par 3", "unsolvable" or "gave up after 500000 positions".
    std::string Describe() const;
};

// One search, advanced in steps.
class SolveSearch
{
public:
    // From the board as it lies: the arcs on its fields, the held arc's length (nothing when no
    // arc is held) and the node the player stands on.
    SolveSearch(const Game::GameBoard& board, std::optional<std::int32_t> heldLength, Data::Point player,
                SolveLimits limits = {});
    // From the puzzle's current position.
    explicit SolveSearch(const Game::Puzzle& puzzle, SolveLimits limits = {});
    SolveSearch(SolveSearch&&) noexcept;
    SolveSearch& operator=(SolveSearch&&) noexcept;
    ~SolveSearch();

    // Looks at up to `positions` more positions. True when the search has ended.
    bool Step(std::size_t positions);
    // Steps until the search ends or the deadline passes (checked every few dozen positions).
    // True when the search has ended.
    bool StepUntil(std::chrono::steady_clock::time_point deadline);
    bool Done() const;
    // The answer once Done(); until then an Unsolvable result with the positions so far.
    const SolveResult& Result() const;
    // Positions kept so far.
    std::size_t Positions() const;

    // For the level generator: with no final node in mind, the fewest pushes at which each node
    // (in the board's node order) first joins the player's island, or -1 when it never does
    // within the search. Runs the whole search; a search that gives up leaves the counts of the
    // nodes it reached, which are then upper bounds.
    std::vector<std::int32_t> ReachAllNodes();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Core::Solve
