/*
 * Runs a search to its end in a single call, from a puzzle, a bare board, or a level first built
 * into a puzzle.
 */
#include "core/solve/Solver.h"

#include <cstdint>
#include <utility>

#include "core/builders/GameBoardBuilder.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/items/Node.h"
#include "core/records/Level.h"

namespace Core::Solve
{

SolveResult Solver::Solve(const Game::Puzzle& puzzle, SolveLimits limits)
{
    SolveSearch search(puzzle, limits);
    // The count never runs out first, so the search stops at an answer or at one of its limits.
    search.Step(SIZE_MAX);
    return search.Result();
}

SolveResult Solver::Solve(const Game::GameBoard& board, std::optional<std::int32_t> heldLength,
                          Data::Point player, SolveLimits limits)
{
    SolveSearch search(board, heldLength, player, limits);
    search.Step(SIZE_MAX);
    return search.Result();
}

SolveResult Solver::SolveLevel(const Game::Level& level, SolveLimits limits)
{
    auto board = Builders::GameBoardBuilder::BuildBoard(level);
    if (board == nullptr) return {};
    Game::Puzzle puzzle(std::move(board));
    // This pull must precede the search, which copies the position when it is made.
    if (level.StartPull() != Data::Direction::None)
        puzzle.PullArc(puzzle.StartNode()->Position(), level.StartPull());
    return Solve(puzzle, limits);
}

} // namespace Core::Solve
