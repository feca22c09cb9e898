#pragma once

// The solver run in one call: the fewest pushes that win from a puzzle's current position, from
// a board as it lies, or from a level as the game opens it. See SolveSearch.h for the search,
// its bounds and its use in slices or on a worker thread.

#include <cstdint>
#include <optional>

#include "core/data/Point.h"
#include "core/solve/SolveSearch.h"

namespace Core::Game
{
class GameBoard;
class Level;
class Puzzle;
} // namespace Core::Game

namespace Core::Solve
{

class Solver
{
public:
    Solver() = delete;

    // The search from the puzzle's current position, run to its end.
    static SolveResult Solve(const Game::Puzzle& puzzle, SolveLimits limits = {});
    static SolveResult Solve(const Game::GameBoard& board, std::optional<std::int32_t> heldLength,
                             Data::Point player, SolveLimits limits = {});
    // The level as the game opens it (its stored pull made again). Unsolvable when it does not
    // build.
    static SolveResult SolveLevel(const Game::Level& level, SolveLimits limits = {});
};

} // namespace Core::Solve
