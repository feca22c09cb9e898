// The player, its state and the puzzle's pull and push moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestBoards.h"
#include "core/data/Player.h"
#include "core/data/PlayerState.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/moves/PullMove.h"
#include "core/moves/PushMove.h"

using namespace CoreTest;
using Core::Data::PlayerState;
using Core::Game::Puzzle;
using Core::Items::Arc;
using Core::Items::Field;
using Core::Items::Node;

namespace
{

std::unique_ptr<Puzzle> MakePuzzle(const LevelLayout& layout)
{
    auto board = Build(layout);
    if (board == nullptr) return nullptr;
    return std::make_unique<Puzzle>(std::move(board));
}

template <typename Set> std::string Texts(const Set& items)
{
    std::string text;
    for (const auto* item : items)
        text += (text.empty() ? "" : " ") + item->ToString();
    return text;
}

// The push targets must be exactly the fields the push move would accept right now.
void ExpectPushFieldsMatchPushMove(const Puzzle& puzzle)
{
    auto& board = const_cast<Core::Game::GameBoard&>(puzzle.Board());
    const PlayerState& state = puzzle.PlayerState();
    Core::Data::Player probe(board); // a second player standing where the first one is
    probe.MoveTo(board.NodeAt(state.PullPosition()));
    for (Field* field : board.Fields())
    {
        const bool accepted = puzzle.PulledArc() != nullptr &&
                              Core::Moves::PushMove(&board, &probe, puzzle.PulledArc(), field).IsValid();
        EXPECT_EQ(state.PushFields().Contains(field), accepted) << field->ToString();
        EXPECT_NE(state.PushFields().Contains(field), state.NonPushFields().Contains(field))
            << field->ToString();
    }
}

// S(0,0) start, A(2,0), B(2,2) ... a row with one arc, used by the small cases below:
// S-A carries an arc of length 2; A-R has length 3; A-B and B-F have length 2.
LevelLayout SmallRow()
{
    return {{{0, 0}, {2, 0}, {5, 0}, {2, 2}, {4, 2}}, {{{0, 0}, Direction::Right}}, Point(0, 0), Point(4, 2)};
}

} // namespace

TEST(Player, ResumesSavedMovesAndBestScore)
{
    LevelLayout layout = SmallRow();
    layout.moves = 5;
    layout.best = 12;
    auto puzzle = MakePuzzle(layout);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->NumMoves(), 5);
    EXPECT_EQ(puzzle->MovesBestScore(), 12);
    EXPECT_FALSE(puzzle->Win());
    EXPECT_EQ(puzzle->PlayerState().PullPosition(), Point(0, 0));
    EXPECT_EQ(Texts(puzzle->PlayerState().PlayerNodes()), "(2,0) (0,0)");
    EXPECT_EQ(Texts(puzzle->PlayerState().NonPlayerNodes()), "(5,0) (2,2) (4,2)");
    EXPECT_EQ(Texts(puzzle->PlayerState().PlayerArcs()), "(0,0) -> (2,0) [2]");
    EXPECT_TRUE(puzzle->PlayerState().NonPlayerArcs().Empty());
    EXPECT_TRUE(puzzle->PlayerState().PushFields().Empty()) << "nothing computed before the first move";
    EXPECT_TRUE(puzzle->PlayerState().NonPushFields().Empty());
}

TEST(Player, BestScoreOfTheWinningPush)
{
    struct Case
    {
        std::int64_t best;
        std::int64_t movesBefore; // moves made before the winning push
        std::int64_t expectedBest;
    };
    const Case cases[] = {
        {0, 8, 9},   {12, 8, 9},
        {9, 11, 9},  {9, 8, 9},
        {10, 9, 10}, {0, INT64_MAX, INT64_MAX}, // a count from a file at the top of the range stays there
    };
    for (const auto& c : cases)
    {
        LevelLayout layout = SmallRow();
        layout.moves = c.movesBefore - 1; // the first push below is one of them
        layout.best = c.best;
        auto puzzle = MakePuzzle(layout);
        ASSERT_NE(puzzle, nullptr);
        // Pull S-A into A, push it onto A-B, pull it into B, push it onto B-F: the second push wins.
        ASSERT_TRUE(puzzle->PullArc(Point(2, 0), Direction::Right));
        ASSERT_TRUE(puzzle->PushArc(Point(2, 0), Direction::Up));
        ASSERT_TRUE(puzzle->PullArc(Point(2, 2), Direction::Up));
        EXPECT_FALSE(puzzle->Win());
        ASSERT_TRUE(puzzle->PushArc(Point(2, 2), Direction::Right));
        EXPECT_TRUE(puzzle->Win());
        EXPECT_EQ(puzzle->MovesBestScore(), c.expectedBest) << c.best << " " << c.movesBefore;
    }
}

TEST(Player, AStartIslandHoldingTheFinalNodeIsAWinAtOnce)
{
    auto puzzle = MakePuzzle({{{0, 0}, {2, 0}}, {{{0, 0}, Direction::Right}}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->Win());
    EXPECT_EQ(puzzle->MovesBestScore(), 0) << "the saved best score replaces what MoveTo found";
}

TEST(Player, APullOnAWonBoardRecordsTheScoreOfTheNextPush)
{
    // A ring whose island already holds the final node. Pulling a side that is not a bridge
    // leaves the player on the final island, and MoveTo records NumMoves + 1 there as well.
    LevelLayout layout({{0, 0}, {2, 0}, {0, 2}, {2, 2}}, {{{0, 0}, Direction::Right},
                                                          {{0, 0}, Direction::Up},
                                                          {{2, 0}, Direction::Up},
                                                          {{0, 2}, Direction::Right}});
    layout.moves = 3;
    auto puzzle = MakePuzzle(layout);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->Win());
    EXPECT_EQ(puzzle->MovesBestScore(), 0);
    ASSERT_TRUE(puzzle->PullArc(Point(2, 2), Direction::Right));
    EXPECT_EQ(puzzle->NumMoves(), 3);
    EXPECT_EQ(puzzle->MovesBestScore(), 4);
}

TEST(Player, OnlySuccessfulPushesCount)
{
    auto puzzle = MakePuzzle(SmallRow());
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->PullArc(Point(2, 0), Direction::Right));
    EXPECT_EQ(puzzle->NumMoves(), 0);
    EXPECT_FALSE(puzzle->PushArc(Point(2, 0), Direction::Right)) << "A-R has length 3";
    EXPECT_EQ(puzzle->NumMoves(), 0);
    EXPECT_TRUE(puzzle->PushArc(Point(2, 0), Direction::Up));
    EXPECT_EQ(puzzle->NumMoves(), 1);
    EXPECT_EQ(puzzle->MoveHistory().size(), 2u);
}

TEST(PlayerState, PushPath)
{
    auto puzzle = MakePuzzle(
        {{{0, 0}, {2, 0}, {4, 0}, {4, 2}}, {{{0, 0}, Direction::Right}, {{2, 0}, Direction::Right}}});
    ASSERT_NE(puzzle, nullptr);
    const auto& board = puzzle->Board();
    const PlayerState& state = puzzle->PlayerState();
    Node* a = board.NodeAt(Point(0, 0));
    Node* c = board.NodeAt(Point(4, 0));
    Node* outside = board.NodeAt(Point(4, 2));
    EXPECT_EQ(Texts(state.PushPath(a, c)), "(0,0) (2,0) (4,0)");
    EXPECT_EQ(Texts(state.PushPath(c, a)), "(4,0) (2,0) (0,0)");
    EXPECT_EQ(state.PushPath(a, a), std::vector<Node*>{a});
    EXPECT_TRUE(state.PushPath(a, outside).empty());
    EXPECT_TRUE(state.PushPath(outside, outside).empty());
    EXPECT_TRUE(state.PushPath(nullptr, a).empty());
}

TEST(Puzzle, RefusedPulls)
{
    // S-A carries the player's arc; X-Y far away carries another.
    auto puzzle = MakePuzzle({{{0, 0}, {2, 0}, {0, 5}, {2, 5}},
                              {{{0, 0}, Direction::Right}, {{0, 5}, Direction::Right}},
                              Point(0, 0),
                              Point(2, 5)});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(puzzle->PullArc(Point(0, 0), Direction::Down)) << "no arc above the node";
    EXPECT_FALSE(puzzle->PullArc(Point(9, 9), Direction::Left)) << "no node";
    EXPECT_FALSE(puzzle->PullArc(nullptr, Direction::Left));
    EXPECT_FALSE(puzzle->PullArc(Point(2, 5), Direction::Right)) << "arc off the player's island";
    EXPECT_EQ(puzzle->PulledDirection(), Direction::None);
    EXPECT_FALSE(puzzle->IsPulled());
    EXPECT_TRUE(puzzle->MoveHistory().empty());

    EXPECT_FALSE(puzzle->PushArc(Point(0, 0), Direction::Right)) << "nothing held";
    ASSERT_TRUE(puzzle->PullArc(Point(0, 0), Direction::Left));
    EXPECT_EQ(puzzle->PulledDirection(), Direction::Left);
    EXPECT_EQ(puzzle->PlayerState().PullPosition(), Point(0, 0));
    EXPECT_FALSE(puzzle->PullArc(Point(2, 5), Direction::Right)) << "already holding";
    EXPECT_EQ(puzzle->PulledDirection(), Direction::Left);

    // The move objects refuse on their own too, and cannot be undone.
    auto& board = const_cast<Core::Game::GameBoard&>(puzzle->Board());
    Core::Data::Player player(board);
    Core::Moves::PullMove pull(&board, &player, puzzle->PulledArc(), Direction::Left);
    EXPECT_FALSE(pull.IsValid()) << "the arc is already pulled";
    EXPECT_FALSE(pull.Undo());
    Core::Moves::PushMove noField(&board, &player, puzzle->PulledArc(), nullptr);
    EXPECT_FALSE(noField.IsValid());
    EXPECT_FALSE(noField.Play());
}

TEST(Puzzle, PushTargets)
{
    // The held arc has length 2. From A(2,1): A-B up (2), A-R right (3), S-A back home (2).
    // D(1,2)-E(3,2) crosses A-B at (2,2) and carries an arc of its own.
    const LevelLayout layout{{{0, 1}, {2, 1}, {5, 1}, {1, 2}, {3, 2}, {2, 3}},
                             {{{0, 1}, Direction::Right}, {{1, 2}, Direction::Right}},
                             Point(0, 1),
                             Point(5, 1)};
    auto puzzle = MakePuzzle(layout);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->PullArc(Point(2, 1), Direction::Right));
    const PlayerState& state = puzzle->PlayerState();
    EXPECT_EQ(state.PullPosition(), Point(2, 1));
    EXPECT_EQ(Texts(state.PushFields()), "(0,1) -> (2,1) [2]");
    ExpectPushFieldsMatchPushMove(*puzzle);

    EXPECT_FALSE(puzzle->PushArc(Point(2, 1), Direction::Right)) << "length 3";
    EXPECT_FALSE(puzzle->PushArc(Point(2, 1), Direction::Up)) << "crosses an arc";
    EXPECT_FALSE(puzzle->PushArc(Point(1, 2), Direction::Right)) << "carries an arc";
    EXPECT_FALSE(puzzle->PushArc(Point(2, 1), Direction::Down)) << "no field";
    EXPECT_TRUE(puzzle->IsPulled()) << "a refused push keeps the arc held";
    EXPECT_EQ(puzzle->NumMoves(), 0);

    // Straight back where it came from: a legal push, and it counts.
    Arc* arc = puzzle->PulledArc();
    ASSERT_TRUE(puzzle->PushArc(Point(2, 1), Direction::Left));
    EXPECT_EQ(puzzle->NumMoves(), 1);
    EXPECT_EQ(arc->Field(), puzzle->Board().GetFieldAt(Point(0, 1), Direction::Right));
    EXPECT_EQ(state.PullPosition(), Point(0, 1)) << "the player ends on the field's parent node";
    EXPECT_FALSE(puzzle->IsPulled());
    EXPECT_EQ(puzzle->PulledDirection(), Direction::None);
    EXPECT_TRUE(state.PushFields().Empty());
    EXPECT_EQ(state.NonPushFields().Count(), puzzle->Board().Fields().Count());
}

TEST(Puzzle, PlaysASmallLevelToAWin)
{
    // S(0,0) start    A(2,0)        R(5,0)      P(0,1)     Q(3,1)      F(2,2) final
    // Arcs: S-A (2), S-P (1), P-Q (3). The way to F is A-F (2), blocked by P-Q crossing it.
    const LevelLayout layout{
        {{0, 0}, {2, 0}, {5, 0}, {0, 1}, {3, 1}, {2, 2}},
        {{{0, 0}, Direction::Right}, {{0, 0}, Direction::Up}, {{0, 1}, Direction::Right}},
        Point(0, 0),
        Point(2, 2)};
    auto puzzle = MakePuzzle(layout);
    ASSERT_NE(puzzle, nullptr);
    const auto& board = puzzle->Board();
    const PlayerState& state = puzzle->PlayerState();
    auto islandOf = [&](Point p) { return board.IslandSet().Get(board.NodeAt(p))->ToString(); };

    EXPECT_EQ(Picture(board), "O---O     O\n"
                              "|          \n"
                              "O-----O    \n"
                              "           \n"
                              "    O      \n");
    // Each arc laid while building joined the parent's island into the connected node's.
    EXPECT_EQ(Texts(state.PlayerNodes()), "(3,1) (0,1) (2,0) (0,0)");
    EXPECT_FALSE(puzzle->Win());

    // 1. Pull the blocker P-Q into P: the player keeps S, A and P; Q is cut off.
    ASSERT_TRUE(puzzle->PullArc(Point(0, 1), Direction::Left));
    EXPECT_EQ(state.PullPosition(), Point(0, 1));
    EXPECT_EQ(Texts(state.PlayerNodes()), "(0,1) (0,0) (2,0)");
    EXPECT_EQ(islandOf(Point(3, 1)), "[(3,1)]");
    EXPECT_EQ(Texts(state.PushFields()), "(0,1) -> (3,1) [3] (2,0) -> (5,0) [3]");
    ExpectPushFieldsMatchPushMove(*puzzle);
    EXPECT_EQ(puzzle->NumMoves(), 0);

    // 2. Push it onto A-R.
    ASSERT_TRUE(puzzle->PushArc(Point(2, 0), Direction::Right));
    EXPECT_EQ(puzzle->NumMoves(), 1);
    EXPECT_EQ(state.PullPosition(), Point(2, 0));
    EXPECT_EQ(islandOf(Point(0, 0)), "[(5,0),(0,1),(0,0),(2,0)]");
    // R's island survived the join, so its field comes first.
    EXPECT_EQ(Texts(state.PlayerArcs()), "(2,0) -> (5,0) [3] (0,0) -> (0,1) [1] (0,0) -> (2,0) [2]");
    EXPECT_FALSE(puzzle->Win());

    // 3. Pull S-A into A: the player stands on A and R.
    ASSERT_TRUE(puzzle->PullArc(Point(2, 0), Direction::Right));
    EXPECT_EQ(Texts(state.PlayerNodes()), "(2,0) (5,0)");
    EXPECT_EQ(Texts(state.NonPlayerNodes()), "(0,0) (0,1) (3,1) (2,2)");
    EXPECT_EQ(Texts(state.PushFields()), "(0,0) -> (2,0) [2] (2,0) -> (2,2) [2]");
    ExpectPushFieldsMatchPushMove(*puzzle);
    EXPECT_EQ(Picture(board, {}, state.PushFields().Items()), "O###O-----O\n"
                                                              "|   #      \n"
                                                              "O   # O    \n"
                                                              "    #      \n"
                                                              "    O      \n");
    EXPECT_EQ(puzzle->NumMoves(), 1);

    // 4. Push it onto A-F: the player's island takes in the final node.
    ASSERT_TRUE(puzzle->PushArc(Point(2, 0), Direction::Up));
    EXPECT_TRUE(puzzle->Win());
    EXPECT_EQ(puzzle->NumMoves(), 2);
    EXPECT_EQ(puzzle->MovesBestScore(), 2);
    EXPECT_EQ(islandOf(Point(2, 2)), "[(2,2),(2,0),(5,0)]");
    EXPECT_TRUE(state.IsFinal());
    EXPECT_TRUE(state.PushFields().Empty());
    EXPECT_EQ(puzzle->MoveHistory().size(), 4u);
    EXPECT_EQ(Picture(board), "O   O-----O\n"
                              "|   |      \n"
                              "O   | O    \n"
                              "    |      \n"
                              "    O      \n");

    // Winning does not stop play: the puzzle keeps taking moves.
    EXPECT_TRUE(puzzle->PullArc(Point(2, 2), Direction::Up));
}
