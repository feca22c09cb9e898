// Fields made as nodes arrive, crossings, and removing nodes.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "CoreTestBoards.h"
#include "core/game/Grid.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

using namespace Core::Items;
using Core::Data::Direction;
using Core::Data::Point;
using Core::Game::Grid;
using CoreTest::AddNodes;

// Grids are filled node by node, and the fields that appear between neighbours are checked along
// with their crossings. Adding a node makes fields to partners in line with it, records which
// field passes through each interior point, and links fields that cross there. The later tests
// refuse bad nodes and remove good ones, then confirm that the field list, the nodes' own entries,
// the overlaps and the interior points still agree. The order in which nodes are added is part of
// each case.
TEST(Grid, PartnersAreJoinedUpToNineSteps)
{
    struct Case
    {
        Point a, b;
        int expectedLength; // 0: not joined
    };
    // Nine steps is the last distance that joins and ten the first that does not. In the INT_MAX
    // and INT_MIN case, a search that wrapped around would see the two nodes as neighbours one
    // step apart.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 1},
        {{0, 0}, {9, 0}, 9},
        {{0, 0}, {10, 0}, 0},
        {{0, 0}, {0, -9}, 9},
        {{3, 3}, {3, 13}, 0},
        {{0, 0}, {2, 2}, 0},
        // Near the ends of the coordinate range the search does not wrap to the far side.
        {{INT_MAX - 2, 5}, {INT_MAX, 5}, 2},
        {{INT_MAX, 5}, {INT_MIN, 5}, 0},
        {{7, INT_MIN}, {7, INT_MAX}, 0},
    };
    for (const auto& c : cases)
    {
        Grid grid;
        ASSERT_EQ(AddNodes(grid, {c.a, c.b}), 2);
        // Taking the front of an empty list is undefined, so the empty case gives null instead.
        const Field* field = grid.Fields().Empty() ? nullptr : grid.Fields().Items().front();
        if (c.expectedLength == 0)
        {
            EXPECT_TRUE(grid.Fields().Empty()) << c.a.ToString() << " " << c.b.ToString();
            continue;
        }
        ASSERT_NE(field, nullptr) << c.a.ToString() << " " << c.b.ToString();
        EXPECT_EQ(field->Length(), c.expectedLength);
        // The direction does not depend on which node came first: for (0,0) then (0,-9) the lower
        // node becomes the parent and the field still points Up.
        EXPECT_TRUE(field->Direction() == Direction::Up || field->Direction() == Direction::Right);
    }
}

TEST(Grid, RowOfThreeGivesTwoFieldsWithTheLeftNodeAsParent)
{
    Grid grid;
    ASSERT_EQ(AddNodes(grid, {{0, 0}, {2, 0}, {4, 0}}), 3);
    // Guards the two index accesses below. The outer nodes are four steps apart, within reach, but
    // the node between them keeps them from being joined directly.
    ASSERT_EQ(grid.Fields().Count(), 2u);
    const Field* first = grid.Fields().Items()[0];
    const Field* second = grid.Fields().Items()[1];
    EXPECT_EQ(first->ToString(), "(0,0) -> (2,0) [2]");
    EXPECT_EQ(second->ToString(), "(2,0) -> (4,0) [2]");
    EXPECT_EQ(first->Direction(), Direction::Right);
    EXPECT_EQ(second->Direction(), Direction::Right);

    const Node* middle = grid.NodeAt(Point(2, 0));
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(middle->Fields().Count(), 2u);
    // Entries follow the order in which the fields were made: the one to (0,0) when the middle
    // node arrived, the one to (4,0) a step later.
    EXPECT_EQ(middle->Fields().Items()[0],
              (std::pair<Direction, Field*>{Direction::Left, grid.Fields().Items()[0]}));
    EXPECT_EQ(middle->Fields().Items()[1],
              (std::pair<Direction, Field*>{Direction::Right, grid.Fields().Items()[1]}));

    // Both ends lead to the same field object, not to two copies.
    EXPECT_EQ(grid.GetFieldAt(Point(2, 0), Direction::Left), grid.GetFieldAt(Point(0, 0), Direction::Right));
    EXPECT_EQ(grid.GetFieldAt(Point(0, 0), Direction::Left), nullptr);
    EXPECT_EQ(grid.GetFieldAt(Point(1, 0), Direction::Right), nullptr) << "no node there";
    EXPECT_EQ(grid.GetArcAt(Point(0, 0), Direction::Right), nullptr);
}

TEST(Grid, CrossingFieldsOverlapAndMeetingFieldsDoNot)
{
    Grid grid;
    // The row's interior points are (1,1), (2,1) and (3,1), the column's (2,1) and (2,2). They
    // share (2,1), which makes them overlap.
    ASSERT_EQ(AddNodes(grid, {{0, 1}, {4, 1}, {2, 0}, {2, 3}}), 4);
    Field* horizontal = grid.GetFieldAt(Point(0, 1), Direction::Right);
    Field* vertical = grid.GetFieldAt(Point(2, 0), Direction::Up);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(horizontal->Overlap().Contains(vertical));
    EXPECT_TRUE(vertical->Overlap().Contains(horizontal));
    EXPECT_EQ(horizontal->Overlap().Count(), 1u);

    const auto& builder = grid.GetFieldBuilder();
    // The shared point (2,1) reports the horizontal field, which was made first.
    for (Point p : {Point(1, 1), Point(2, 1), Point(3, 1)})
        EXPECT_EQ(builder.OccupiedFieldAt(p), horizontal) << p.ToString();
    EXPECT_EQ(builder.OccupiedFieldAt(Point(2, 2)), vertical);
    EXPECT_EQ(builder.OccupiedFieldAt(Point(0, 1)), nullptr) << "end nodes are not interior";

    Grid corner;
    // Two fields leave (0,0), one along the row and one up the column. A shared end node is no
    // interior point of either, so neither records an overlap.
    ASSERT_EQ(AddNodes(corner, {{0, 0}, {2, 0}, {0, 2}}), 3);
    ASSERT_EQ(corner.Fields().Count(), 2u);
    for (const Field* f : corner.Fields())
        EXPECT_TRUE(f->Overlap().Empty()) << f->ToString();

    Grid sized;
    AddNodes(sized, {{0, 0}, {2, 0}, {2, 3}});
    // The size is the distance between the outermost coordinates, not a count of positions: x runs
    // from 0 to 2 and gives 2. A grid without nodes gives zero.
    EXPECT_EQ(sized.Size(), Point(2, 3));
    EXPECT_EQ(Grid().Size(), Point(0, 0));
}

TEST(Grid, RefusesOccupiedPositionsAndNodesBetweenJoinedNodes)
{
    struct Case
    {
        const char* what;
        std::vector<Point> before;
        Point added;
    };
    // In the crossing case (2,1) is interior to two fields at once. In the last, (8,0) is one step
    // from (9,0) but lies inside the nine-step field from (0,0).
    const Case cases[] = {
        {"occupied position", {{0, 0}, {4, 0}}, {4, 0}},
        {"between two joined nodes of a row", {{0, 0}, {4, 0}}, {2, 0}},
        {"between two joined nodes of a column", {{1, -3}, {1, 5}}, {1, 0}},
        {"on a crossing point", {{0, 1}, {4, 1}, {2, 0}, {2, 3}}, {2, 1}},
        {"next to a node, inside its field", {{0, 0}, {9, 0}}, {8, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Grid grid;
        ASSERT_EQ(AddNodes(grid, c.before), static_cast<int>(c.before.size()));
        // Pointers and texts are both kept, because a field could stay in the list and yet have
        // its ends changed.
        const auto fieldsBefore = grid.Fields().Items();
        std::vector<std::string> textsBefore;
        for (const Field* f : fieldsBefore)
            textsBefore.push_back(f->ToString());

        EXPECT_FALSE(grid.AddNode(std::make_unique<Node>(c.added, false)));

        EXPECT_EQ(grid.Nodes().Count(), c.before.size());
        EXPECT_EQ(grid.Fields().Items(), fieldsBefore);
        for (std::size_t i = 0; i < fieldsBefore.size(); ++i)
            EXPECT_EQ(fieldsBefore[i]->ToString(), textsBefore[i]);
        // A refusal partway through joining must not leave a node holding a field that the grid
        // does not list.
        for (const Node* n : grid.Nodes())
            for (const auto& [dir, field] : n->Fields())
                EXPECT_TRUE(grid.Fields().Contains(field)) << "no half-entered field at " << n->ToString();
    }

    // The same nodes in an order where none comes between two earlier ones build fine.
    Grid sorted;
    EXPECT_EQ(AddNodes(sorted, {{0, 0}, {2, 0}, {4, 0}}), 3);
    EXPECT_EQ(sorted.Fields().Count(), 2u);
}

TEST(Grid, RemovingTheMiddleNodeLeavesNoFieldOnTheRow)
{
    // Adding (4,0) gives the row a second field, (2,0)-(4,0), so the node removed below is an end
    // of two fields.
    Grid grid;
    // (1,-1)-(1,1) crosses (0,0)-(2,0) at (1,0).
    ASSERT_EQ(AddNodes(grid, {{0, 0}, {2, 0}, {4, 0}, {1, -1}, {1, 1}}), 5);
    Field* vertical = grid.GetFieldAt(Point(1, -1), Direction::Up);
    ASSERT_NE(vertical, nullptr);
    ASSERT_EQ(vertical->Overlap().Count(), 1u);

    EXPECT_TRUE(grid.RemoveNode(Point(2, 0)));
    // Removing a position that no longer has a node reports false.
    EXPECT_FALSE(grid.RemoveNode(Point(2, 0)));
    EXPECT_FALSE(grid.HasNodeAt(Point(2, 0)));
    EXPECT_EQ(grid.Nodes().Count(), 4u);
    // Both row fields go with their shared node. The remaining ends are four steps apart, near
    // enough to join, but removal makes no new field between them.
    EXPECT_EQ(grid.Fields().Items(), std::vector<Field*>{vertical});
    // The surviving field must drop its link to the removed one, or it would keep a pointer to a
    // field no longer in the grid.
    EXPECT_TRUE(vertical->Overlap().Empty());
    EXPECT_EQ(grid.GetFieldAt(Point(0, 0), Direction::Right), nullptr);
    EXPECT_EQ(grid.GetFieldAt(Point(4, 0), Direction::Left), nullptr);
    EXPECT_TRUE(grid.NodeAt(Point(0, 0))->Fields().Empty());
    EXPECT_TRUE(grid.NodeAt(Point(4, 0))->Fields().Empty());
    EXPECT_EQ(grid.GetFieldBuilder().OccupiedFieldAt(Point(1, 0)), vertical)
        << "the crossing point now belongs to the field still passing through it";
}

TEST(Grid, ACrossingPointIsHandedOnWhenItsFirstFieldGoes)
{
    Grid grid;
    ASSERT_EQ(AddNodes(grid, {{0, 1}, {4, 1}, {2, 0}, {2, 3}}), 4);
    Field* vertical = grid.GetFieldAt(Point(2, 0), Direction::Up);

    // The horizontal field claimed (2,1) first; removing its left node removes it.
    EXPECT_EQ(grid.Size(), Point(4, 3));
    ASSERT_TRUE(grid.RemoveNode(Point(0, 1)));
    // The remaining nodes are (4,1), (2,0) and (2,3), so x now spans 4 - 2 = 2 while y still spans
    // 3.
    EXPECT_EQ(grid.Size(), Point(2, 3)) << "the extent shrinks with the node";
    // The vertical field takes over the point they shared, while (1,1), which lay on the
    // horizontal field alone, becomes free.
    EXPECT_EQ(grid.GetFieldBuilder().OccupiedFieldAt(Point(2, 1)), vertical);
    EXPECT_EQ(grid.GetFieldBuilder().OccupiedFieldAt(Point(1, 1)), nullptr);

    // A horizontal field laid there again still finds the crossing.
    ASSERT_EQ(AddNodes(grid, {{0, 1}}), 1);
    Field* again = grid.GetFieldAt(Point(0, 1), Direction::Right);
    ASSERT_NE(again, nullptr);
    // The roles are now reversed: the vertical field holds the crossing point, and the later
    // horizontal one must still be linked from both sides.
    EXPECT_TRUE(again->Overlap().Contains(vertical));
    EXPECT_TRUE(vertical->Overlap().Contains(again));
}
