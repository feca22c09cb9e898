// Nodes, fields and arcs on their own.

#include <gtest/gtest.h>

#include <memory>

#include "CoreTestBoards.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

using namespace Core::Items;
using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

// Nodes, fields and arcs are checked here below the level of a whole board. The first tests build
// nodes and a field by hand and look at measuring, lookup from both ends and equality. The later
// ones share a fixture whose grid makes two crossing fields and a longer neighbour, then push and
// pull local arcs to see how occupancy, the previous field and the nodes' connections follow. Arcs
// are moved directly here, without a board in between.
TEST(Field, EntersItselfInBothNodes)
{
    Node low(Point(0, 0), false);
    Node high(Point(0, 3), false);
    // Constructing the field is enough to register it: low holds it under Up and high under Down.
    // The nodes are declared first, so they outlive the field that refers to them.
    Field field(low.GetDistance(high), low, high);

    EXPECT_EQ(field.Length(), 3);
    EXPECT_EQ(field.Direction(), Direction::Up);
    EXPECT_EQ(field.PointDir(), PointDir(Point(0, 0), Direction::Up));
    EXPECT_EQ(field.ConnectedPointDir(), PointDir(Point(0, 3), Direction::Down));
    EXPECT_EQ(field.Position(), Point(0, 0));
    EXPECT_EQ(field.ConnectedPosition(), Point(0, 3));
    ASSERT_NE(low.Fields().Find(Direction::Up), nullptr);
    EXPECT_EQ(*low.Fields().Find(Direction::Up), &field);
    ASSERT_NE(high.Fields().Find(Direction::Down), nullptr);
    EXPECT_EQ(*high.Fields().Find(Direction::Down), &field);
    EXPECT_EQ(field.ToString(), "(0,0) -> (0,3) [3]");

    // Found from either end by the end's own position and the leaving direction.
    Field* found = nullptr;
    EXPECT_TRUE(low.GetField(low.Position(), Direction::Up, found));
    EXPECT_EQ(found, &field);
    // Cleared so that the second lookup cannot pass on the pointer left by the first.
    found = nullptr;
    EXPECT_TRUE(high.GetField(high.Position(), Direction::Down, found));
    EXPECT_EQ(found, &field);
    EXPECT_FALSE(low.GetField(low.Position(), Direction::Left, found));
    EXPECT_FALSE(high.GetField(high.Position(), Direction::Up, found));

    // Root gives the end lying in the asked direction. Left is off this field's axis and falls
    // back to the parent node, low.
    EXPECT_EQ(field.Root(Direction::Up), &high);
    EXPECT_EQ(field.Root(Direction::Down), &low);
    EXPECT_EQ(field.Root(Direction::Left), &low);
    EXPECT_TRUE(field.ContainsNode(Node(Point(0, 3), false))) << "nodes compare by position";
    // (0,1) lies on the field's path but is not one of its two ends.
    EXPECT_FALSE(field.ContainsNode(Node(Point(0, 1), false)));

    // Undoes the registration at both ends, not just at the parent.
    field.DisconnectNodes();
    EXPECT_TRUE(low.Fields().Empty());
    EXPECT_TRUE(high.Fields().Empty());
}

TEST(Field, LengthIsPositiveWhicheverWayItIsMeasured)
{
    // A field built by hand from a right node to a left one keeps the absolute distance.
    Node right(Point(5, 1), false);
    Node left(Point(2, 1), false);
    // The distance is signed, target minus own coordinate: 2 - 5 = -3.
    EXPECT_EQ(right.GetDistance(left), -3);
    EXPECT_EQ(left.GetDistance(right), 3);
    EXPECT_EQ(Node(Point(2, 1), false).GetDistance(Node(Point(2, 4), false)), 3);
    EXPECT_EQ(right.GetDirection(left), Direction::Left);
    // (6,2) shares neither row nor column with (5,1), and a node has no direction to its own
    // position.
    EXPECT_EQ(right.GetDirection(Node(Point(6, 2), false)), Direction::None);
    EXPECT_EQ(right.GetDirection(Node(Point(5, 1), false)), Direction::None);

    // Receives -3 as its length and has to store 3.
    Field field(right.GetDistance(left), right, left);
    EXPECT_EQ(field.Length(), 3);
}

TEST(Node, TextEqualityAndHash)
{
    const Node a(Point(2, 0), false);
    const Node b(Point(2, 0), true);
    EXPECT_EQ(a.ToString(), "(2,0)");
    // The nodes differ in their second constructor argument, which equality ignores. The hash is
    // that of the position alone, so equal nodes hash alike.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(std::hash<Node>{}(a), std::hash<Point>{}(Point(2, 0)));
    EXPECT_EQ(a.Length(), 0);
    EXPECT_EQ(a.Direction(), Direction::None);
    EXPECT_TRUE(a.IsEnabled());
}

// Two crossing fields of length 2, (0,1)-(2,1) and (1,0)-(1,2), and a field of length 3.
class CrossingFields : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests use the three field
    // pointers without checking them again.
    void SetUp() override
    {
        // The order matters for the fields made: (2,1) joins (0,1), (1,2) joins (1,0) across the
        // point (1,1), and (5,1) joins (2,1) with length 3.
        ASSERT_EQ(CoreTest::AddNodes(grid, {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {5, 1}}), 5);
        horizontal = grid.GetFieldAt(Point(0, 1), Direction::Right);
        vertical = grid.GetFieldAt(Point(1, 0), Direction::Up);
        longer = grid.GetFieldAt(Point(2, 1), Direction::Right);
        ASSERT_NE(horizontal, nullptr);
        ASSERT_NE(vertical, nullptr);
        ASSERT_NE(longer, nullptr);
        ASSERT_TRUE(horizontal->Overlap().Contains(vertical));
    }

    // The pointers below refer to fields of this grid and do not own them.
    Core::Game::Grid grid;
    Field* horizontal = nullptr;
    Field* vertical = nullptr;
    Field* longer = nullptr;
};

TEST_F(CrossingFields, ValidPlacementRule)
{
    // An arc built from a field takes that field's length but is not placed on it.
    Arc two(*horizontal);
    Arc other(*vertical);
    Arc three(*longer);
    EXPECT_EQ(two.Length(), 2);
    EXPECT_EQ(three.Length(), 3);

    EXPECT_TRUE(horizontal->ValidPlacement(two));
    EXPECT_FALSE(horizontal->ValidPlacement(three)) << "wrong length";

    // One push closes two fields: the one now carrying the arc and the one crossing it. The longer
    // field merely shares the node (2,1) and stays open.
    two.Push(horizontal);
    EXPECT_FALSE(horizontal->ValidPlacement(other)) << "the field already carries an arc";
    EXPECT_FALSE(vertical->ValidPlacement(other)) << "a crossing field carries an arc";
    EXPECT_TRUE(longer->ValidPlacement(three)) << "meeting at a node is not crossing";

    // Lifting the arc reopens the crossing field as well.
    two.Pull();
    EXPECT_TRUE(vertical->ValidPlacement(other));
}

TEST_F(CrossingFields, PushPullAndPreviousField)
{
    Arc arc(*horizontal);
    EXPECT_TRUE(arc.IsPulled());
    EXPECT_EQ(arc.PrevField(), nullptr);
    EXPECT_EQ(arc.ToString(), "PULLED [2]");
    EXPECT_EQ(arc.Direction(), Direction::None);
    EXPECT_EQ(arc.ParentNode(), nullptr);
    EXPECT_EQ(arc.Root(Direction::Up), nullptr);

    arc.Push(horizontal);
    EXPECT_EQ(arc.Field(), horizontal);
    EXPECT_EQ(horizontal->Arc(), &arc);
    EXPECT_EQ(arc.ToString(), "(0,1) -> (2,1) [2]");
    EXPECT_EQ(arc.Position(), Point(0, 1));
    EXPECT_EQ(arc.ConnectedPosition(), Point(2, 1));
    EXPECT_EQ(arc.Direction(), Direction::Right);

    arc.Pull();
    EXPECT_TRUE(arc.IsPulled());
    EXPECT_FALSE(horizontal->HasArc());
    // After a pull, the previous field is the one the arc has just left.
    EXPECT_EQ(arc.PrevField(), horizontal);

    arc.Push(vertical);
    EXPECT_EQ(arc.PrevField(), nullptr) << "it came from the player's hand, not from a field";
    EXPECT_EQ(vertical->Arc(), &arc);

    // A push straight from one field to another leaves the old field empty.
    arc.Push(horizontal);
    // The arc was still on the vertical field when pushed, so that field is remembered, unlike
    // after a push from the pulled state.
    EXPECT_EQ(arc.PrevField(), vertical);
    EXPECT_FALSE(vertical->HasArc());
    EXPECT_EQ(horizontal->Arc(), &arc);
}

TEST_F(CrossingFields, OpenSlotsAndConnections)
{
    Node* left = grid.NodeAt(Point(0, 1));
    Node* middle = grid.NodeAt(Point(2, 1));
    EXPECT_FALSE(left->HasConnection(Direction::Up)) << "no field that way";
    // True while the field in that direction is free; the push below turns the same question
    // false.
    EXPECT_TRUE(left->HasConnection(Direction::Right));
    EXPECT_TRUE(middle->Connections().empty());

    Arc arc(*horizontal);
    arc.Push(horizontal);
    EXPECT_FALSE(left->HasConnection(Direction::Right)) << "the field carries an arc";
    // Connections lists the fields that carry an arc, so the push that closes the slot at the left
    // node makes an entry at the other end.
    EXPECT_EQ(middle->Connections(), std::vector<Field*>{horizontal});

    Arc three(*longer);
    three.Push(longer);
    // In the order the node's fields were entered: (0,1)-(2,1) first, then (2,1)-(5,1).
    EXPECT_EQ(middle->Connections(), (std::vector<Field*>{horizontal, longer}));
}
