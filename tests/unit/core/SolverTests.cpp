// The solver: the fewest pushes left and the next swipe from any position of a play, its bounds,
// and its search in slices.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestBoards.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/format/LevelParser.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/solve/Solver.h"

using namespace CoreTest;
using Core::Game::Puzzle;
using Core::Game::SwipeRule;
using Core::Solve::SolveLimits;
using Core::Solve::SolveOutcome;
using Core::Solve::Solver;
using Core::Solve::SolveResult;
using Core::Solve::SolveSearch;

namespace
{

// Three nodes in a row and one arc: a pull and a push win.
LevelLayout Walk()
{
    return LevelLayout({{0, 0}, {2, 0}, {4, 0}}, {{{0, 0}, Direction::Right}});
}

// Two rails of length-2 fields joined by rungs of length 1; a rung and a rail climb in turns
// (par 3).
LevelLayout Ladder()
{
    LevelLayout layout({{0, 0}, {0, 2}, {0, 4}, {0, 6}, {1, 0}, {1, 2}, {1, 4}, {1, 6}},
                       {{{0, 0}, Direction::Right}, {{0, 0}, Direction::Up}});
    layout.final = Point{1, 6};
    return layout;
}

// The only arc is 2 long and the final node hangs on a field 1 long: no win at all.
LevelLayout NoWin()
{
    return LevelLayout({{0, 0}, {2, 0}, {2, 1}}, {{{0, 0}, Direction::Right}});
}

// The final node is joined to the start from the outset.
LevelLayout WonAlready()
{
    return LevelLayout({{0, 0}, {1, 0}, {3, 0}}, {{{0, 0}, Direction::Right}}, Point{0, 0}, Point{1, 0});
}

std::unique_ptr<Puzzle> Open(const LevelLayout& layout)
{
    auto board = Build(layout);
    EXPECT_NE(board, nullptr);
    return std::make_unique<Puzzle>(std::move(board));
}

// Plays `line` from the puzzle's position with the game's rule; true when every swipe is taken
// and the puzzle is won at the end.
bool Wins(Puzzle& puzzle, const std::vector<PointDir>& line)
{
    for (const auto& swipe : line)
        if (!SwipeRule::Play(puzzle, swipe).Accepted()) return false;
    return puzzle.Win();
}

} // namespace

TEST(SolverTests, FromAnyPositionOfAPlay)
{
    struct Case
    {
        const char* name;
        LevelLayout layout;
        int halfMoves; // swipes of the best line from the start played before solving
        SolveOutcome outcome;
        std::int64_t pushesLeft;
    };
    const std::vector<Case> cases = {
        {"walk, at the start", Walk(), 0, SolveOutcome::Solved, 1},
        {"walk, after the pull", Walk(), 1, SolveOutcome::Solved, 1},
        {"walk, won", Walk(), 2, SolveOutcome::Solved, 0},
        {"ladder, at the start", Ladder(), 0, SolveOutcome::Solved, 3},
        {"ladder, after a pull", Ladder(), 1, SolveOutcome::Solved, 3},
        {"ladder, after a push", Ladder(), 2, SolveOutcome::Solved, 2},
        {"ladder, after two pushes and a pull", Ladder(), 5, SolveOutcome::Solved, 1},
        {"won from the start", WonAlready(), 0, SolveOutcome::Solved, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto puzzle = Open(c.layout);
        const SolveResult start = Solver::Solve(*puzzle);
        ASSERT_EQ(start.Outcome, SolveOutcome::Solved);
        ASSERT_GE(start.Swipes.size(), static_cast<std::size_t>(c.halfMoves));
        for (int i = 0; i < c.halfMoves; ++i)
            ASSERT_TRUE(SwipeRule::Play(*puzzle, start.Swipes[static_cast<std::size_t>(i)]).Accepted());

        const SolveResult mid = Solver::Solve(*puzzle);
        EXPECT_EQ(mid.Outcome, c.outcome);
        EXPECT_EQ(mid.Pushes, c.pushesLeft);
        EXPECT_EQ(mid.Pushes, start.Pushes - puzzle->NumMoves());
        // The next swipe is one the game takes (a push when an arc is held), and the line from
        // here wins with exactly the pushes said.
        if (c.pushesLeft > 0)
        {
            ASSERT_TRUE(mid.NextSwipe().has_value());
            const auto judged = SwipeRule::Judge(*puzzle, *mid.NextSwipe());
            EXPECT_TRUE(judged.Accepted());
            EXPECT_EQ(judged.Kind == Core::Game::SwipeKind::Push, puzzle->IsPulled());
        }
        else
        {
            EXPECT_FALSE(mid.NextSwipe().has_value());
        }
        const auto before = puzzle->NumMoves();
        EXPECT_TRUE(Wins(*puzzle, mid.Swipes));
        EXPECT_EQ(puzzle->NumMoves() - before, c.pushesLeft);
    }
}

TEST(SolverTests, APositionWithNoWinLeftIsUnsolvable)
{
    auto puzzle = Open(NoWin());
    EXPECT_EQ(Solver::Solve(*puzzle).Outcome, SolveOutcome::Unsolvable);
    // Held, and held with a push made elsewhere: still no win, and the search says so.
    ASSERT_TRUE(SwipeRule::Play(*puzzle, {{2, 0}, Direction::Right}).Accepted());
    const auto held = Solver::Solve(*puzzle);
    EXPECT_EQ(held.Outcome, SolveOutcome::Unsolvable);
    EXPECT_FALSE(held.NextSwipe().has_value());
    EXPECT_EQ(held.Describe(), "unsolvable");
    EXPECT_GT(held.Positions, 1u);
}

TEST(SolverTests, ABoundReachedIsGivingUpNeverUnsolvable)
{
    struct Case
    {
        const char* name;
        LevelLayout layout;
        SolveLimits limits;
    };
    SolveLimits fewPositions;
    fewPositions.MaxPositions = 2;
    SolveLimits fewBytes;
    fewBytes.MaxBytes = 100;
    SolveLimits littleWork;
    littleWork.MaxWork = 10;
    const std::vector<Case> cases = {
        {"positions, solvable", Ladder(), fewPositions},
        {"positions, unsolvable", NoWin(), fewPositions},
        {"bytes", Ladder(), fewBytes},
        {"work", Ladder(), littleWork},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto puzzle = Open(c.layout);
        const auto result = Solver::Solve(*puzzle, c.limits);
        EXPECT_EQ(result.Outcome, SolveOutcome::GaveUp);
        EXPECT_FALSE(result.NextSwipe().has_value());
        EXPECT_TRUE(result.Swipes.empty());
        EXPECT_LE(result.Positions, 2u);
        EXPECT_EQ(result.Describe(), "gave up after " + std::to_string(result.Positions) + " positions");
    }
    // Bounds wide enough for the whole search change nothing.
    SolveLimits roomy;
    roomy.MaxPositions = 1000;
    EXPECT_EQ(Solver::Solve(*Open(Ladder()), roomy).Pushes, 3);
}

TEST(SolverTests, SlicesAndAWorkerThreadFindTheSameAnswer)
{
    auto puzzle = Open(Ladder());
    const auto whole = Solver::Solve(*puzzle);

    SolveSearch sliced(*puzzle);
    int slices = 0;
    while (!sliced.Step(3))
        ++slices;
    EXPECT_GT(slices, 2);
    EXPECT_EQ(sliced.Result().Pushes, whole.Pushes);
    EXPECT_EQ(sliced.Result().Swipes, whole.Swipes);
    EXPECT_EQ(sliced.Result().Positions, whole.Positions);
    EXPECT_TRUE(sliced.Step(10)); // a finished search stays finished

    // A deadline already past still makes progress in each call.
    SolveSearch timed(*puzzle);
    std::size_t before = 0;
    while (!timed.StepUntil(std::chrono::steady_clock::now()))
    {
        EXPECT_GT(timed.Positions(), before);
        before = timed.Positions();
    }
    EXPECT_EQ(timed.Result().Swipes, whole.Swipes);

    // Made here, run there: the search keeps nothing of the puzzle, which may change meanwhile.
    SolveSearch moved(*puzzle);
    ASSERT_TRUE(SwipeRule::Play(*puzzle, whole.Swipes[0]).Accepted());
    std::thread worker([&moved] { moved.Step(SIZE_MAX); });
    worker.join();
    EXPECT_EQ(moved.Result().Swipes, whole.Swipes);
}

TEST(SolverTests, ReachOfEveryNode)
{
    auto puzzle = Open(Ladder());
    SolveSearch search(*puzzle);
    const auto reach = search.ReachAllNodes();
    // Nodes in placement order: (0,0) (0,2) (0,4) (0,6) (1,0) (1,2) (1,4) (1,6).
    EXPECT_EQ(reach, (std::vector<std::int32_t>{0, 0, 1, 2, 0, 1, 2, 3}));
}

TEST(SolverTests, HalfwayThroughEveryShippedLevelThePushesLeftAddUp)
{
    // What a hint asks in the middle of a level: every level of the shipped pack, from halfway
    // along its best line (after a pull when the half falls there).
    auto read = Core::Game::LevelParser::ReadLevelPackFile(std::string(QUORLET_ASSETS_DIR) +
                                                           "/Levels/BeginnerLevels.yaml");
    ASSERT_TRUE(read) << read.Error();
    for (const auto& level : read->Levels())
    {
        SCOPED_TRACE(level.Name());
        Puzzle puzzle(Core::Builders::GameBoardBuilder::BuildBoard(level));
        const auto start = Solver::Solve(puzzle);
        ASSERT_EQ(start.Outcome, SolveOutcome::Solved);
        const std::size_t half = start.Swipes.size() / 2;
        for (std::size_t i = 0; i < half; ++i)
            ASSERT_TRUE(SwipeRule::Play(puzzle, start.Swipes[i]).Accepted());
        const auto mid = Solver::Solve(puzzle);
        ASSERT_EQ(mid.Outcome, SolveOutcome::Solved);
        EXPECT_EQ(mid.Pushes, start.Pushes - puzzle.NumMoves());
        EXPECT_TRUE(Wins(puzzle, mid.Swipes));
    }
}
