#pragma once

// Finds the fewest pushes that win a level.
//
// Pulls are free and pushes cost one move, so the search is a 0-1 breadth-first search over
// positions: which fields carry an arc, the length of the held arc (if any) and the island the
// player stands on. Two positions with the same arcs laid out and the player on the same island
// play exactly alike, whichever node of the island the player last moved to, and arcs of one
// length are interchangeable, so that is all a position needs to remember. The first winning
// position taken from the front of the queue is reached with the fewest pushes.
//
// Every swipe of the line found is one the game accepts as well as the puzzle: a pull at a node
// of the player's island, and a push from a node of the player's island onto a field leaving it.
//
// The search stops at a number of positions, of bytes of position keys and of steps, so a big
// level file cannot make the tool take unbounded memory or time; it then says so instead of
// guessing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/game/GameBoard.h"

namespace Tools
{

class LevelSolver
{
public:
    LevelSolver() = delete;

    // Limits of one search.
    static constexpr std::size_t MaxStates = 500'000;
    static constexpr std::size_t MaxKeyBytes = 32u << 20;
    // Steps of island walking (nodes and fields looked at), which bounds the time a board with
    // very many nodes can take even when few positions fit under the other limits.
    static constexpr std::uint64_t MaxWork = 600'000'000;

    enum class Outcome
    {
        Solved,     // Par and Swipes hold the answer
        Unsolvable, // every reachable position was tried; none wins
        TooLarge,   // the search reached its limits before an answer
    };

    struct Result
    {
        Tools::LevelSolver::Outcome Outcome = Outcome::Unsolvable;
        std::int64_t Par = 0;
        std::vector<Core::Data::PointDir> Swipes; // pulls and pushes alternating
        std::size_t States = 0;                   // positions the search visited
    };

    // Solves the board as it lies now: the arcs on its fields, the held arc's length (nothing
    // when no arc is held) and the node the player stands on.
    static Result Solve(const Core::Game::GameBoard& board, std::optional<std::int32_t> heldLength,
                        Core::Data::Point player, std::size_t maxStates = MaxStates,
                        std::size_t maxKeyBytes = MaxKeyBytes);
};

} // namespace Tools
