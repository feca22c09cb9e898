// Building boards from level records, placing and taking arcs, and the text picture.

#include <gtest/gtest.h>

#include <climits>

#include "CoreTestBoards.h"
#include "core/builders/BoardPrinter.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/game/GameBoard.h"

using namespace CoreTest;
using Core::Builders::BoardPrinter;
using Core::Builders::GameBoardBuilder;
using Core::Game::GameBoard;
using Core::Items::Arc;
using Core::Items::Field;

// Level records go through the builder, and the resulting boards are checked by lookup, by moving
// arcs and by comparing text pictures. Records that contradict themselves give no board at all,
// while an unknown start or final position is replaced by a node of the level. A board keeps its
// arc set and its connections in step with pulls and pushes, and the printer turns nodes, arcs and
// marked fields into characters. The expected pictures are written out in full, so a change of
// spacing or mark shows at once.
TEST(GameBoardBuilder, LevelsThatDoNotBuild)
{
    struct Case
    {
        const char* what;
        LevelLayout level;
    };
    // The case without nodes gives different start and final points, so it is not refused merely
    // for their being equal. In the two-arc case Right from (0,0) and Left from (2,0) name the
    // same field; in the crossing case the fields meet at (1,1).
    const Case cases[] = {
        {"start equals final", {{{0, 0}, {2, 0}}, {}, Point(0, 0), Point(0, 0)}},
        {"no nodes", {{}, {}, Point(0, 0), Point(1, 0)}},
        {"repeated node", {{{0, 0}, {2, 0}, {0, 0}}, {}}},
        {"node between two joined nodes", {{{0, 0}, {4, 0}, {2, 0}}, {}}},
        {"arc at a missing node", {{{0, 0}, {2, 0}}, {{{1, 0}, Direction::Right}}}},
        {"arc on a missing field", {{{0, 0}, {2, 0}}, {{{0, 0}, Direction::Up}}}},
        {"arc without a direction", {{{0, 0}, {2, 0}}, {{{0, 0}, Direction::None}}}},
        {"two arcs on one field, named from both ends",
         {{{0, 0}, {2, 0}}, {{{0, 0}, Direction::Right}, {{2, 0}, Direction::Left}}}},
        {"arcs on crossing fields",
         {{{0, 1}, {2, 1}, {1, 0}, {1, 2}}, {{{0, 1}, Direction::Right}, {{1, 2}, Direction::Down}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(c.level), nullptr) << c.what;
}

TEST(GameBoardBuilder, StartAndFinalFallBackToFirstAndLastNode)
{
    // Neither (7,7) nor (8,8) has a node, so the first node in the list becomes the start and the
    // last one final.
    auto board = Build({{{0, 0}, {2, 0}, {2, 3}}, {}, Point(7, 7), Point(8, 8)});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->StartNode()->Position(), Point(0, 0));
    EXPECT_TRUE(board->NodeAt(Point(2, 3))->Final());
    EXPECT_FALSE(board->NodeAt(Point(0, 0))->Final());

    auto named = Build({{{0, 0}, {2, 0}, {2, 3}}, {}, Point(2, 0), Point(0, 0)});
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->StartNode()->Position(), Point(2, 0));
    EXPECT_TRUE(named->NodeAt(Point(0, 0))->Final());
    EXPECT_FALSE(named->NodeAt(Point(2, 3))->Final());
    // The start island is the one that holds the start node, here the middle node of the list.
    EXPECT_EQ(named->StartIsland(), named->IslandSet().Get(named->StartNode()));
    // The record's node order is kept, whatever the start and final nodes are.
    EXPECT_EQ(named->Metadata().Nodes(), (std::vector<Point>{{0, 0}, {2, 0}, {2, 3}}));
}

TEST(GameBoardBuilder, AnArcMayBeNamedFromEitherEnd)
{
    auto fromLeft = Build({{{0, 0}, {2, 0}, {2, 1}}, {{{0, 0}, Direction::Right}}});
    auto fromRight = Build({{{0, 0}, {2, 0}, {2, 1}}, {{{2, 0}, Direction::Left}}});
    ASSERT_NE(fromLeft, nullptr);
    ASSERT_NE(fromRight, nullptr);
    for (const auto* board : {fromLeft.get(), fromRight.get()})
    {
        ASSERT_EQ(board->Arcs().Count(), 1u);
        // The text does not show which end was named, since the field's parent is (0,0) in both
        // boards.
        EXPECT_EQ(board->Arcs().Items().front()->ToString(), "(0,0) -> (2,0) [2]");
        EXPECT_TRUE(board->IsConnected(board->NodeAt(Point(0, 0)), board->NodeAt(Point(2, 0))));
        // A field joins (2,0) to (2,1) but carries no arc, and fields alone do not connect nodes.
        EXPECT_FALSE(board->IsConnected(board->NodeAt(Point(0, 0)), board->NodeAt(Point(2, 1))));
    }
}

TEST(GameBoard, ArcSetFollowsEveryPullAndPush)
{
    auto board = Build({{{0, 0}, {2, 0}, {4, 0}, {2, 2}}, {{{0, 0}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    Arc* arc = board->GetArcAt(Point(0, 0), Direction::Right);
    ASSERT_NE(arc, nullptr);
    Field* right = board->GetFieldAt(Point(2, 0), Direction::Right);
    Field* up = board->GetFieldAt(Point(2, 0), Direction::Up);
    // Read while the arc is still in place, so that it can be put back there later.
    Field* home = arc->Field();

    EXPECT_TRUE(board->Pull(arc));
    EXPECT_FALSE(board->Arcs().Contains(arc));
    EXPECT_FALSE(board->Pull(arc)) << "already pulled";
    // Lifting the arc breaks the connection at once, without a separate update call.
    EXPECT_FALSE(board->IsConnected(board->NodeAt(Point(0, 0)), board->NodeAt(Point(2, 0))));

    // The three fields all have length 2, so the arc fits each of them. Every round ends with the
    // arc pulled, leaving the board ready for the next, and the repeated first target shows that a
    // field is free again after use.
    for (Field* target : {right, up, home, right})
    {
        ASSERT_TRUE(board->Push(arc, target)) << target->ToString();
        EXPECT_EQ(board->Arcs().Count(), 1u);
        EXPECT_TRUE(board->Arcs().Contains(arc));
        EXPECT_TRUE(board->IsConnected(target->ParentNode(), target->ConnectedNode()));
        ASSERT_TRUE(board->Pull(arc));
        EXPECT_TRUE(board->Arcs().Empty());
    }

    // A second arc cannot be created on a field that carries one; a refused push changes nothing.
    ASSERT_TRUE(board->Push(arc, right));
    EXPECT_FALSE(board->CreateArc(right));
    EXPECT_FALSE(board->CreateArc(nullptr));
    // Refused even for the very arc that occupies the field.
    EXPECT_FALSE(board->Push(arc, right));
    EXPECT_EQ(board->Arcs().Count(), 1u);
}

TEST(GameBoard, SizeAndPictureDimensions)
{
    auto board = Build({{{0, 0}, {4, 0}, {4, 3}, {1, 3}}, {}});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Size(), Point(4, 3));
    const std::string picture = Picture(*board);
    // A size of (4,3) gives 2 * 4 + 1 = 9 columns and 2 * 3 + 1 = 7 rows. Node (x,y) stands at
    // column 2x and row 2y, so (1,3) is at column 2 of the last row. Larger y is printed further
    // down, and fields without arcs stay blank.
    EXPECT_EQ(picture, "O       O\n"
                       "         \n"
                       "         \n"
                       "         \n"
                       "         \n"
                       "         \n"
                       "  O     O\n");
}

TEST(BoardPrinter, MarksArcsPullAndPushFields)
{
    auto board = Build({{{0, 0}, {2, 0}, {2, 1}}, {{{0, 0}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    std::vector<Field*> push{board->GetFieldAt(Point(2, 0), Direction::Up)};
    // The arc of length 2 fills the three cells between columns 0 and 4; the push field of length
    // 1 has the single cell at column 4, row 1.
    EXPECT_EQ(Picture(*board, {}, push), "O---O\n"
                                         "    #\n"
                                         "    O\n");

    // Push marks overwrite pull marks and arcs; node cells are never touched.
    std::vector<Field*> pull{board->GetFieldAt(Point(0, 0), Direction::Right), push.front()};
    EXPECT_EQ(Picture(*board, pull, push), "O***O\n"
                                           "    #\n"
                                           "    O\n");

    // A pulled arc is not drawn.
    Arc* arc = board->GetArcAt(Point(0, 0), Direction::Right);
    ASSERT_TRUE(board->Pull(arc));
    std::vector<Arc*> withPulled{arc};
    // The printer is called directly because the board's own arc set no longer holds a pulled arc,
    // so the board would not show how the printer treats one.
    EXPECT_EQ(BoardPrinter::GetBoard(board->Size(), board->Nodes().Items(), withPulled, {}, {}),
              std::optional<std::string>("O   O\n"
                                         "     \n"
                                         "    O\n"));

    // Vertical arcs.
    auto column = Build({{{0, 0}, {0, 2}}, {{{0, 2}, Direction::Down}}});
    // Length 2 fills rows 1 to 3 between the node rows 0 and 4.
    EXPECT_EQ(Picture(*column), "O\n|\n|\n|\nO\n");
}

TEST(BoardPrinter, OffsetBoardsAreShiftedToTheOrigin)
{
    // The smallest x and y are subtracted first: (5,-3) becomes (0,0) and (7,-2) becomes (2,1).
    auto board = Build({{{5, -3}, {7, -3}, {7, -2}}, {{{5, -3}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    std::vector<Field*> push{board->GetFieldAt(Point(7, -3), Direction::Up)};
    EXPECT_EQ(Picture(*board, {}, push), "O---O\n"
                                         "    #\n"
                                         "    O\n");

    auto empty = GameBoard(MakeLevel({}));
    // Size (0,0) still gives one column and one row, hence a single blank and a line end.
    EXPECT_EQ(Picture(empty), " \n");
}

TEST(BoardPrinter, RefusesPicturesWiderOrTallerThanTheLimit)
{
    struct Case
    {
        std::vector<Point> nodes;
        bool drawn;
    };
    // The width is twice the extent plus one, so 2047 gives 4095 and 2048 gives 4097. From INT_MIN
    // to INT_MAX the extent itself does not fit an int and must be refused without overflowing.
    const Case cases[] = {
        {{{0, 0}, {2047, 0}}, true},  // 4095 columns
        {{{0, 0}, {2048, 0}}, false}, // 4097 columns
        {{{3, -2047}, {3, 0}}, true},
        {{{3, -2048}, {3, 0}}, false},
        {{{INT_MIN, 0}, {INT_MAX, 1}}, false}, // wider than the integer range
        {{{INT_MIN, INT_MIN}, {INT_MIN + 2, INT_MIN}}, true},
    };
    for (const auto& c : cases)
    {
        auto board = Build({c.nodes, {}});
        // The far-apart nodes are not joined, yet the board builds; the limit applies to drawing,
        // not to building.
        ASSERT_NE(board, nullptr);
        const auto picture = board->GetBoard({}, {});
        EXPECT_EQ(picture.has_value(), c.drawn) << c.nodes.back().ToString();
    }
    // The corner sits at the lowest coordinate, so the shift has to work there too: INT_MIN + 2
    // lands at 2, which is column 4, and the arc fills the cells between.
    EXPECT_EQ(Build({{{INT_MIN, INT_MIN}, {INT_MIN + 2, INT_MIN}}, {{{INT_MIN, INT_MIN}, Direction::Right}}})
                  ->GetBoard({}, {}),
              std::optional<std::string>("O---O\n"));
    // A negative size yields no picture, even with nothing to draw.
    EXPECT_EQ(BoardPrinter::GetBoard(Point(-1, 0), {}, {}, {}, {}), std::nullopt);
}

TEST(BoardPrinter, AuxiliaryGridOperations)
{
    BoardPrinter::CharGrid grid{"ab", "cd", "ef"};
    EXPECT_EQ(BoardPrinter::BuildCharGrid(grid), "ab\ncd\nef\n");
    // Three rows of two become two rows of three: the first characters a, c, e form the first row.
    EXPECT_EQ(BoardPrinter::Transpose(grid), (BoardPrinter::CharGrid{"ace", "bdf"}));
    BoardPrinter::Reset(grid);
    // Reset blanks the cells in place and keeps the dimensions.
    EXPECT_EQ(grid, (BoardPrinter::CharGrid{"  ", "  ", "  "}));
}
