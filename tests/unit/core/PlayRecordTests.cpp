// The record of a level in play: what it keeps of the position (arcs where they lie, the held
// arc on the field it left, the last pull's node), in which order, and that opening it again
// rebuilds the same position.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "CoreTestBoards.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/game/PlayRecord.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

using namespace CoreTest;
using Core::Game::Level;
using Core::Game::PlayRecord;
using Core::Game::Puzzle;
using Core::Game::SwipeRule;

namespace
{

// Start S(1,-2); A(1,0); T(1,2); a row L(0,1) R(2,1) F(3,1), L-R crossing A-T at (1,1); W(-1,0)
// left of A. Arcs on S-A, W-A, L-R and R-F; F is final. The player's island is {S, A, W}.
LevelLayout Board()
{
    LevelLayout layout({{1, -2}, {1, 0}, {1, 2}, {0, 1}, {2, 1}, {3, 1}, {-1, 0}},
                       {{{1, -2}, Direction::Up},
                        {{-1, 0}, Direction::Right},
                        {{0, 1}, Direction::Right},
                        {{2, 1}, Direction::Right}});
    layout.start = Point{1, -2};
    layout.final = Point{3, 1};
    return layout;
}

void Swipe(Puzzle& puzzle, PointDir swipe)
{
    ASSERT_TRUE(SwipeRule::Play(puzzle, swipe).Accepted()) << SwipeRule::Format(swipe);
}

// Opens `record` as the game does: a board from the record, then the saved pull from its start
// node.
std::unique_ptr<Puzzle> Open(const Level& record)
{
    auto puzzle = std::make_unique<Puzzle>(Core::Builders::GameBoardBuilder::BuildBoard(record));
    if (record.StartPull() != Direction::None) puzzle->PullArc(record.StartNode(), record.StartPull());
    return puzzle;
}

std::vector<PointDir> ArcsWhereTheyLie(const Puzzle& puzzle)
{
    std::vector<PointDir> lying;
    for (const Core::Items::Arc* arc : puzzle.Board().Arcs())
        if (arc->Field() != nullptr) lying.push_back(arc->Field()->PointDir());
    return lying;
}

TEST(PlayRecord, AFreshBoardIsRecordedAsBuilt)
{
    Puzzle puzzle(Build(Board()));
    const Level record = PlayRecord(puzzle, 4, 12.5);
    EXPECT_EQ(record.Number(), 4);
    EXPECT_EQ(record.TimeElapsed(), 12.5);
    EXPECT_EQ(record.Nodes(), Board().nodes);
    EXPECT_EQ(record.Arcs(), Board().arcs);
    EXPECT_EQ(record.StartNode(), (Point{1, -2}));
    EXPECT_EQ(record.FinalNode(), (Point{3, 1}));
    EXPECT_EQ(record.StartPull(), Direction::None);
    EXPECT_EQ(record.Moves(), 0);
}

TEST(PlayRecord, PushedArcsComeLastAndAHeldArcIsKeptOnItsFieldAfterThem)
{
    Puzzle puzzle(Build(Board()));
    // W-A pulled into A and pushed back: it now comes behind the arcs never moved.
    Swipe(puzzle, {{1, 0}, Direction::Right});
    Swipe(puzzle, {{1, 0}, Direction::Left});
    Level record = PlayRecord(puzzle, 0, 0.0);
    EXPECT_EQ(record.Arcs(), (std::vector<PointDir>{{{1, -2}, Direction::Up},
                                                    {{0, 1}, Direction::Right},
                                                    {{2, 1}, Direction::Right},
                                                    {{-1, 0}, Direction::Right}}));
    EXPECT_EQ(record.Moves(), 1);
    // The last pull was into A, which stays the start node after the push.
    EXPECT_EQ(record.StartNode(), (Point{1, 0}));
    EXPECT_EQ(record.StartPull(), Direction::None);

    // S-A pulled into A and held: written last, on the field it left, to be pulled again.
    Swipe(puzzle, {{1, 0}, Direction::Up});
    record = PlayRecord(puzzle, 0, 0.0);
    EXPECT_EQ(record.Arcs(), (std::vector<PointDir>{{{0, 1}, Direction::Right},
                                                    {{2, 1}, Direction::Right},
                                                    {{-1, 0}, Direction::Right},
                                                    {{1, -2}, Direction::Up}}));
    EXPECT_EQ(record.StartNode(), (Point{1, 0}));
    EXPECT_EQ(record.StartPull(), Direction::Up);
}

TEST(PlayRecord, OpeningTheRecordRebuildsThePosition)
{
    Puzzle puzzle(Build(Board()));
    Swipe(puzzle, {{1, 0}, Direction::Right});
    Swipe(puzzle, {{1, 0}, Direction::Left});
    Swipe(puzzle, {{1, 0}, Direction::Up});
    const Level record = PlayRecord(puzzle, 0, 0.0);

    const auto opened = Open(record);
    ASSERT_TRUE(opened->IsPulled());
    EXPECT_EQ(opened->PulledDirection(), puzzle.PulledDirection());
    EXPECT_EQ(opened->PulledArc()->PrevField()->PointDir(), puzzle.PulledArc()->PrevField()->PointDir());
    EXPECT_EQ(opened->NumMoves(), puzzle.NumMoves());
    EXPECT_EQ(opened->PlayerState().PullPosition(), puzzle.PlayerState().PullPosition());
    const auto expected = ArcsWhereTheyLie(puzzle);
    const auto actual = ArcsWhereTheyLie(*opened);
    EXPECT_TRUE(std::is_permutation(actual.begin(), actual.end(), expected.begin(), expected.end()));
    // And it records itself as it was recorded.
    EXPECT_EQ(PlayRecord(*opened, 0, 0.0), record);
}

} // namespace
