// The level generator and the symmetry check it relies on: the same seed gives the same levels,
// every level keeps the promises asked for, and no two are the same board seen from another side.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CoreTestBoards.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/game/Puzzle.h"
#include "core/solve/LevelGenerator.h"
#include "core/solve/LevelSymmetry.h"
#include "core/solve/Solver.h"

using namespace CoreTest;
using Core::Game::Level;
using Core::Solve::GenerateOptions;
using Core::Solve::LevelGenerator;
using Core::Solve::LevelSymmetry;
using Core::Solve::SolveOutcome;
using Core::Solve::Solver;

namespace
{

// Rebuilds the level through the full constructor so that a pull direction can be set. The board
// itself comes from the plain level, and the remaining arguments are left empty or zero.
Level WithPull(LevelLayout layout, Direction pull)
{
    const Level plain = MakeLevel(layout);
    return Level("", "", 0, plain.Nodes(), plain.Arcs(), plain.StartNode(), plain.FinalNode(), pull, 0, 0,
                 0.0, 0, std::nullopt);
}

// An L-shaped board: start (0,0), arcs of lengths 2 and 1, final at the top.
LevelLayout Corner()
{
    // The second arc ends at (2,1), so the final node at (2,3) is not joined yet. The unequal
    // lengths matter: no turn or mirror maps this board onto itself, so each map in the test
    // yields a truly different layout.
    return LevelLayout({{0, 0}, {2, 0}, {2, 1}, {2, 3}},
                       {{{0, 0}, Direction::Right}, {{2, 0}, Direction::Up}}, Point{0, 0}, Point{2, 3});
}

// The corner board through (x, y) -> (m(x, y)), shifted by (dx, dy).
LevelLayout Moved(const LevelLayout& layout, Point (*m)(Point), Point shift)
{
    // Starting from a copy keeps whatever else the layout holds; the nodes, arcs, start and final
    // are replaced below.
    LevelLayout out = layout;
    out.nodes.clear();
    out.arcs.clear();
    for (const Point p : layout.nodes)
        out.nodes.push_back(m(p) + shift);
    // Arcs are given from their parent in the direction of the other end.
    const auto level = MakeLevel(layout);
    // A layout arc names only its parent point and direction. The built board supplies the field,
    // and with it the position of the far end, which is needed to find the arc's direction after
    // mapping.
    auto board = Core::Builders::GameBoardBuilder::BuildBoard(level);
    for (const auto& arc : layout.arcs)
    {
        const auto* field = board->GetFieldAt(arc.Point, arc.Direction);
        // The map works about the origin and comes first; the shift is added to its result.
        const Point a = m(field->Position()) + shift, b = m(field->ConnectedPosition()) + shift;
        const Point d = b - a;
        // The maps keep fields parallel to an axis, so one coordinate of d is zero and the sign of
        // the other decides. Under a quarter turn with shift (5,-3), the arc from (0,0) to (2,0)
        // runs from (5,-3) to (5,-1), so d is (0,2) and Right has become Up.
        const Direction dir = d.x > 0   ? Direction::Right
                              : d.x < 0 ? Direction::Left
                              : d.y > 0 ? Direction::Up
                                        : Direction::Down;
        out.arcs.push_back({a, dir});
    }
    // Both optionals are dereferenced, so the layout must name a start and a final node.
    out.start = m(*layout.start) + shift;
    out.final = m(*layout.final) + shift;
    return out;
}

} // namespace

TEST(LevelSymmetryTests, TurnsMirrorsAndShiftsAreTheSameBoard)
{
    const Level corner = MakeLevel(Corner());
    struct Case
    {
        const char* name;
        Point (*map)(Point);
    };
    // Four turns and four mirrors are all the symmetries of a square grid. The lambdas capture
    // nothing, which lets them convert to the plain function pointer that Moved takes.
    const std::vector<Case> same = {
        {"itself", [](Point p) { return p; }},
        {"quarter turn",
         [](Point p) {
             return Point{-p.y, p.x};
         }},
        {"half turn",
         [](Point p) {
             return Point{-p.x, -p.y};
         }},
        {"three quarters",
         [](Point p) {
             return Point{p.y, -p.x};
         }},
        {"mirror left-right",
         [](Point p) {
             return Point{-p.x, p.y};
         }},
        {"mirror up-down",
         [](Point p) {
             return Point{p.x, -p.y};
         }},
        {"mirror on the diagonal",
         [](Point p) {
             return Point{p.y, p.x};
         }},
        {"mirror on the other diagonal",
         [](Point p) {
             return Point{-p.y, -p.x};
         }},
    };
    for (const auto& c : same)
    {
        SCOPED_TRACE(c.name);
        // The shift pushes some coordinates below zero, so the comparison must not depend on where
        // the board lies.
        const Level moved = MakeLevel(Moved(Corner(), c.map, {5, -3}));
        // Confirms that the mapped layout is still a valid board, so a failure in the next check
        // points at the comparison and not at Moved.
        ASSERT_NE(Core::Builders::GameBoardBuilder::BuildBoard(moved), nullptr);
        EXPECT_TRUE(LevelSymmetry::SameBoard(corner, moved));
    }

    // Any change of what plays is another board.
    LevelLayout otherFinal = Corner();
    // Each variant differs from the corner in one respect only, so every one of them must be
    // noticed by itself.
    otherFinal.final = Point{2, 1};
    LevelLayout otherStart = Corner();
    otherStart.start = Point{2, 0};
    LevelLayout otherArc = Corner();
    // The arc now spans (2,1) to (2,3), length 2 instead of 1, while the nodes stay the same.
    otherArc.arcs[1] = {{2, 1}, Direction::Up};
    LevelLayout extraNode = Corner();
    extraNode.nodes.push_back({0, 3});
    for (const auto& other : {otherFinal, otherStart, otherArc, extraNode})
        EXPECT_FALSE(LevelSymmetry::SameBoard(corner, MakeLevel(other)));
    // The pull direction is part of the comparison even when nodes, arcs, start and final all
    // match.
    EXPECT_FALSE(LevelSymmetry::SameBoard(WithPull(Corner(), Direction::Right), corner));
    // The order the file lists nodes and arcs in does not count.
    LevelLayout reordered = Corner();
    std::reverse(reordered.nodes.begin(), reordered.nodes.end());
    std::reverse(reordered.arcs.begin(), reordered.arcs.end());
    EXPECT_TRUE(LevelSymmetry::SameBoard(corner, MakeLevel(reordered)));
}

TEST(LevelGeneratorTests, TheSameArgumentsGiveTheSameLevels)
{
    GenerateOptions options;
    options.Seed = 11;
    options.Count = 4;
    options.MinPar = 2;
    options.MaxPar = 4;
    const auto first = LevelGenerator::Generate(options);
    const auto again = LevelGenerator::Generate(options);
    // Without a complete first run, the comparisons could pass on two equally unfinished results.
    ASSERT_TRUE(first.Complete);
    EXPECT_EQ(first.Levels, again.Levels);
    EXPECT_EQ(first.Boards, again.Boards);
    // The counters are compared as well as the levels, so the search itself must repeat and not
    // just its outcome.
    EXPECT_EQ(first.Positions, again.Positions);
    options.Seed = 12;
    EXPECT_NE(LevelGenerator::Generate(options).Levels, first.Levels);
}

TEST(LevelGeneratorTests, EveryLevelKeepsWhatWasAsked)
{
    struct Case
    {
        std::uint64_t seed;
        std::int32_t width, height, minPar, maxPar;
        unsigned required, allowed;
    };
    using namespace Core::Solve;
    // The last two columns are bit masks: required ideas must all appear, and nothing outside
    // allowed may. The third row demands crossing fields but tolerates several lengths; the last
    // allows no idea at all.
    const std::vector<Case> cases = {
        {1, 4, 4, 1, 3, 0, AllIdeas},
        {2, 5, 5, 3, 5, SeveralLengths, SeveralLengths},
        {3, 5, 5, 2, 5, CrossingFields, CrossingFields | SeveralLengths},
        {4, 5, 4, 2, 4, IslandsApart, AllIdeas},
        {5, 4, 4, 1, 4, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        GenerateOptions options;
        options.Seed = c.seed;
        options.Count = 5;
        options.Width = c.width;
        options.Height = c.height;
        options.MinPar = c.minPar;
        options.MaxPar = c.maxPar;
        options.Required = c.required;
        options.Allowed = c.allowed;
        // The first level of another run is to be avoided: it must not come back.
        GenerateOptions earlier = options;
        // The earlier run copies the same limits and differs only in seed and count, so its level
        // is one this run could plausibly produce.
        earlier.Seed = c.seed + 100;
        earlier.Count = 1;
        options.Avoid = LevelGenerator::Generate(earlier).Levels;
        ASSERT_EQ(options.Avoid.size(), 1u);

        const auto report = LevelGenerator::Generate(options);
        ASSERT_TRUE(report.Complete);
        ASSERT_EQ(report.Levels.size(), 5u);
        // Starting the set with the avoided level's key lets the single insert check below catch
        // both its return and a repeat within the run.
        std::set<std::string> boards{LevelSymmetry::CanonicalKey(options.Avoid[0])};
        for (std::size_t n = 0; n < report.Levels.size(); ++n)
        {
            const Level& level = report.Levels[n];
            SCOPED_TRACE(level.Name());
            EXPECT_EQ(level.Number(), static_cast<std::int32_t>(n));
            EXPECT_FALSE(level.Name().empty());
            EXPECT_FALSE(level.Description().empty());
            auto board = Core::Builders::GameBoardBuilder::BuildBoard(level);
            ASSERT_NE(board, nullptr);
            for (const Point p : level.Nodes())
            {
                EXPECT_GE(p.x, 0);
                EXPECT_LT(p.x, c.width);
                EXPECT_GE(p.y, 0);
                EXPECT_LT(p.y, c.height);
            }
            // The untouched board must not be won already. The puzzle takes ownership of it, so
            // board can't be used after this.
            EXPECT_FALSE(Core::Game::Puzzle(std::move(board)).Win());
            const auto solved = Solver::SolveLevel(level);
            // The run must stop here on failure, since the pushes and swipes read next belong to a
            // solution. Both ends of the par range are allowed.
            ASSERT_EQ(solved.Outcome, SolveOutcome::Solved);
            EXPECT_GE(solved.Pushes, c.minPar);
            EXPECT_LE(solved.Pushes, c.maxPar);
            const unsigned ideas = LevelGenerator::IdeasOf(level, solved.Swipes);
            // The first mask check asks that no required bit is missing, the second that no bit
            // outside allowed is set. With allowed at 0, its complement is all ones, so ideas must
            // be 0.
            EXPECT_EQ(ideas & c.required, c.required);
            EXPECT_EQ(ideas & ~c.allowed, 0u);
            EXPECT_TRUE(boards.insert(LevelSymmetry::CanonicalKey(level)).second) << "a repeated board";
        }
    }
}

TEST(LevelGeneratorTests, StopsAtItsBoardLimitAndSaysSo)
{
    GenerateOptions options;
    options.Count = 3;
    options.Width = 2;
    options.Height = 2;
    options.MinPar = 50; // no 2 x 2 board takes 50 pushes
    options.MaxBoards = 40;
    const auto report = LevelGenerator::Generate(options);
    EXPECT_FALSE(report.Complete);
    EXPECT_TRUE(report.Levels.empty());
    // Boards counts candidates that were tried and rejected too: none became a level, yet the
    // count reaches the limit exactly.
    EXPECT_EQ(report.Boards, 40u);
}
