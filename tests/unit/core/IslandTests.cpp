// Islands: joins, splits, which island object survives, flood fill and path search.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

#include "CoreTestBoards.h"
#include "core/data/Island.h"
#include "core/data/IslandSet.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

using namespace CoreTest;
using Core::Data::Island;
using Core::Items::Arc;
using Core::Items::Field;
using Core::Items::Node;

TEST(IslandSet, PullingABridgeSplitsTheParentSideKeepsTheOldObject)
{
    // A - B - C with arcs on both fields.
    auto board = Build({{{0, 0}, {2, 0}, {4, 0}}, {{{0, 0}, Direction::Right}, {{2, 0}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    Node* a = board->NodeAt(Point(0, 0));
    Node* b = board->NodeAt(Point(2, 0));
    Node* c = board->NodeAt(Point(4, 0));
    auto& islands = board->IslandSet();
    Island* whole = islands.Get(a);
    EXPECT_EQ(islands.Get(b), whole);
    EXPECT_EQ(islands.Get(c), whole);
    EXPECT_EQ(whole->ConnectedNodes().Count(), 3u);

    ASSERT_TRUE(board->Pull(board->GetArcAt(Point(0, 0), Direction::Right)));
    EXPECT_EQ(islands.Get(a), whole) << "the parent side keeps the old island object";
    EXPECT_EQ(whole->ToString(), "[(0,0)]");
    Island* rest = islands.Get(b);
    EXPECT_NE(rest, whole);
    EXPECT_EQ(islands.Get(c), rest);
    EXPECT_EQ(rest->ToString(), "[(2,0),(4,0)]");
    EXPECT_FALSE(islands.IsConnected(a, c));
    EXPECT_TRUE(islands.IsConnected(b, c));
    // Recomputed sides hold exactly the fields touching their nodes.
    const auto& wholeFields = whole->ConnectedFields();
    EXPECT_EQ(std::vector<Field*>(wholeFields.begin(), wholeFields.end()),
              std::vector<Field*>{board->GetFieldAt(Point(0, 0), Direction::Right)});
    EXPECT_EQ(rest->ConnectedFields().Count(), 2u);
    EXPECT_EQ(rest->Inskirts(), std::vector<Field*>{board->GetFieldAt(Point(2, 0), Direction::Right)});
    EXPECT_EQ(rest->Outskirts(), std::vector<Field*>{board->GetFieldAt(Point(0, 0), Direction::Right)});
}

TEST(IslandSet, PullingASideOfARingMovesEveryNodeToTheNewIsland)
{
    auto board = Build({{{0, 0}, {2, 0}, {0, 2}, {2, 2}},
                        {{{0, 0}, Direction::Right},
                         {{0, 0}, Direction::Up},
                         {{2, 0}, Direction::Up},
                         {{0, 2}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    auto& islands = board->IslandSet();
    Island* before = islands.Get(board->StartNode());
    ASSERT_TRUE(board->Pull(board->GetArcAt(Point(2, 2), Direction::Left)));
    Island* after = islands.Get(board->StartNode());
    EXPECT_NE(after, before);
    EXPECT_EQ(after->ConnectedNodes().Count(), 4u);
    for (const Node* n : board->Nodes())
        EXPECT_EQ(islands.Get(n), after) << n->ToString();
    EXPECT_EQ(after->Outskirts(), std::vector<Field*>{board->GetFieldAt(Point(0, 2), Direction::Right)});
}

TEST(IslandSet, JoinsKeepTheConnectedNodesIsland)
{
    auto board = Build({{{0, 0}, {2, 0}, {2, 3}}, {}, std::nullopt, Point(2, 3)});
    ASSERT_NE(board, nullptr);
    Node* a = board->NodeAt(Point(0, 0));
    Node* b = board->NodeAt(Point(2, 0));
    Node* f = board->NodeAt(Point(2, 3));
    auto& islands = board->IslandSet();
    Island* islandOfB = islands.Get(b);
    Island* islandOfF = islands.Get(f);
    EXPECT_EQ(islands.Get(a)->ToString(), "[(0,0)]");

    // A single-node island starts with the fields its node had when placed.
    EXPECT_EQ(islands.Get(a)->ConnectedFields().Count(), 0u);
    EXPECT_EQ(islandOfB->ConnectedFields().Count(), 1u);

    ASSERT_TRUE(board->CreateArc(Point(0, 0), Direction::Right));
    EXPECT_EQ(islands.Get(a), islandOfB) << "the parent's island joins into the connected node's";
    EXPECT_EQ(islandOfB->ToString(), "[(2,0),(0,0)]");
    EXPECT_FALSE(islandOfB->IsFinal());

    ASSERT_TRUE(board->CreateArc(Point(2, 0), Direction::Up));
    EXPECT_EQ(islands.Get(a), islandOfF);
    EXPECT_EQ(islandOfF->ToString(), "[(2,3),(2,0),(0,0)]");
    EXPECT_TRUE(islandOfF->IsFinal()) << "a join that brings in the final node";
    EXPECT_TRUE(islands.IsConnected(a, f));
}

TEST(IslandSet, DisconnectBetweenSeparateIslandsChangesNothing)
{
    auto board = Build({{{0, 0}, {2, 0}, {4, 0}}, {{{0, 0}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    auto& islands = board->IslandSet();
    Island* left = islands.Get(board->NodeAt(Point(0, 0)));
    Island* right = islands.Get(board->NodeAt(Point(4, 0)));
    const std::string leftText = left->ToString();
    islands.Disconnect(*board->GetFieldAt(Point(2, 0), Direction::Right));
    EXPECT_EQ(islands.Get(board->NodeAt(Point(0, 0))), left);
    EXPECT_EQ(islands.Get(board->NodeAt(Point(2, 0))), left);
    EXPECT_EQ(islands.Get(board->NodeAt(Point(4, 0))), right);
    EXPECT_EQ(left->ToString(), leftText);
    EXPECT_EQ(islands.Get(nullptr), nullptr);
    EXPECT_FALSE(islands.IsConnected(nullptr, nullptr));
}

TEST(Island, FindPathFollowsFieldOrderNotTheShortestWay)
{
    // A ring A(0,0) B(2,0) C(0,2) D(2,2), placed in that order, arcs on all sides.
    auto board = Build({{{0, 0}, {2, 0}, {0, 2}, {2, 2}},
                        {{{0, 0}, Direction::Right},
                         {{0, 0}, Direction::Up},
                         {{2, 0}, Direction::Up},
                         {{0, 2}, Direction::Right}}});
    ASSERT_NE(board, nullptr);
    Node* a = board->NodeAt(Point(0, 0));
    Node* c = board->NodeAt(Point(0, 2));
    auto pathText = [](const std::vector<Node*>& path)
    {
        std::string text;
        for (const Node* n : path)
            text += n->ToString();
        return text;
    };

    std::unordered_set<Node*> visited;
    std::vector<Node*> path;
    ASSERT_TRUE(Island::FindPath(a, c, visited, path));
    // A's first field leads right to B, B's next field up to D, and D reaches C by its parent
    // side: the path goes round the ring although A and C are neighbours.
    EXPECT_EQ(pathText(path), "(0,2)(2,2)(2,0)(0,0)") << "collected from the end backwards";

    visited.clear();
    path.clear();
    ASSERT_TRUE(Island::FindPath(a, a, visited, path));
    EXPECT_EQ(path, std::vector<Node*>{a});

    Island::NodeSet nodes;
    Island::FieldSet fields;
    Island::FindConnected(c, nodes, fields);
    EXPECT_EQ(Island(std::move(nodes), std::move(fields)).ToString(), "[(0,2),(0,0),(2,0),(2,2)]");
}

TEST(Island, TextOfASingleNode)
{
    Node node(Point(3, 4), false);
    EXPECT_EQ(Island(&node).ToString(), "[(3,4)]");
    EXPECT_FALSE(Island(&node).IsFinal());
    node.SetFinal(true);
    EXPECT_TRUE(Island(&node).IsFinal());
}

TEST(Island, VeryLongChainsDoNotExhaustTheStack)
{
    // A hundred thousand nodes in a row joined by arcs: the walks go the whole length.
    constexpr int Count = 100000;
    Core::Game::Grid grid;
    std::vector<Point> points;
    for (int x = 0; x < Count; ++x)
        points.emplace_back(x, 0);
    ASSERT_EQ(AddNodes(grid, points), Count);
    std::vector<std::unique_ptr<Arc>> arcs;
    for (Field* field : grid.Fields())
    {
        arcs.push_back(std::make_unique<Arc>(*field));
        arcs.back()->Push(field);
    }

    Island::NodeSet nodes;
    Island::FieldSet fields;
    Island::FindConnected(grid.NodeAt(Point(Count / 2, 0)), nodes, fields);
    EXPECT_EQ(nodes.Count(), static_cast<std::size_t>(Count));
    EXPECT_EQ(fields.Count(), static_cast<std::size_t>(Count - 1));

    std::unordered_set<Node*> visited;
    std::vector<Node*> path;
    ASSERT_TRUE(Island::FindPath(grid.NodeAt(Point(0, 0)), grid.NodeAt(Point(Count - 1, 0)), visited, path));
    EXPECT_EQ(path.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(path.front()->Position(), Point(Count - 1, 0));
    EXPECT_EQ(path.back()->Position(), Point(0, 0));
}

namespace
{

template <typename Set> std::vector<typename Set::value_type> InOrder(const Set& set)
{
    return {set.begin(), set.end()};
}

} // namespace

TEST(GatheredSet, KeepsGatheringOrderThroughHolesFrontBatchesAndAbsorbs)
{
    std::vector<int> store(40);
    auto p = [&](int i) { return &store[static_cast<std::size_t>(i)]; };
    using Set = Core::Data::GatheredSet<int*>;
    auto values = [&](const Set& set)
    {
        std::vector<int> out;
        for (int* item : set)
            out.push_back(static_cast<int>(item - store.data()));
        return out;
    };

    Set set;
    for (int i : {3, 1, 4, 1, 5})
        set.Add(p(i));
    EXPECT_EQ(values(set), (std::vector<int>{3, 1, 4, 5}));
    EXPECT_FALSE(set.Add(p(4)));
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_TRUE(set.Remove(p(1)));
    EXPECT_FALSE(set.Remove(p(1)));
    EXPECT_FALSE(set.Contains(p(1)));
    set.Add(p(1)); // back at the end
    EXPECT_EQ(values(set), (std::vector<int>{3, 4, 5, 1}));
    EXPECT_EQ(set.Count(), 4u);

    Set front;
    for (int i : {9, 4, 8})
        front.Add(p(i));
    set.AddAllInFront(front); // 4 is there already and keeps its place
    EXPECT_EQ(values(set), (std::vector<int>{9, 8, 3, 4, 5, 1}));

    // Many removals squeeze the holes out; the order and the lookups stay.
    for (int i = 10; i < 40; ++i)
        set.Add(p(i));
    for (int i = 10; i < 38; ++i)
        set.Remove(p(i));
    EXPECT_EQ(values(set), (std::vector<int>{9, 8, 3, 4, 5, 1, 38, 39}));
    for (int i : {9, 8, 3, 4, 5, 1, 38, 39})
        EXPECT_TRUE(set.Contains(p(i))) << i;

    // Absorb: this set first, then what the other adds, whichever of the two is larger.
    struct Case
    {
        std::vector<int> survivor, other, united;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {6, 2, 7}, {1, 2, 3, 4, 5, 6, 7}},
        {{6, 2}, {1, 2, 3, 4, 5, 7}, {6, 2, 1, 3, 4, 5, 7}},
        {{}, {1, 2}, {1, 2}},
        {{1, 2}, {}, {1, 2}},
        {{5}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases)
    {
        Set survivor, other;
        for (int i : c.survivor)
            survivor.Add(p(i));
        for (int i : c.other)
            other.Add(p(i));
        survivor.Absorb(other);
        EXPECT_EQ(values(survivor), c.united);
        EXPECT_TRUE(other.Empty());
        EXPECT_EQ(survivor.Count(), c.united.size());
        survivor.Add(p(30));
        EXPECT_EQ(values(survivor).back(), 30) << "an absorbed set still adds at its end";
    }
}

// Every join on random boards lists the connected node's island first and then the parent's
// (fields it had already keep their place), all nodes of both end up on the connected node's
// island object, and every split matches a fresh gathering of both sides: the same results
// whichever side of a join is the larger one.
TEST(IslandSet, JoinsAndSplitsOnRandomBoardsKeepEveryOrder)
{
    std::mt19937 random(20261224);
    for (int round = 0; round < 40; ++round)
    {
        Core::Game::Grid grid;
        std::vector<Point> points;
        const int width = 3 + round % 6;
        for (int y = 0; y < width; ++y)
            for (int x = 0; x < width; ++x)
                if (random() % 4 != 0) points.emplace_back(x * 2, y * 2);
        std::shuffle(points.begin(), points.end(), random);
        AddNodes(grid, points);
        Core::Data::IslandSet islands;
        for (Node* node : grid.Nodes())
            islands.Add(node);
        std::vector<Field*> fields(grid.Fields().begin(), grid.Fields().end());
        if (fields.empty()) continue;
        std::vector<std::unique_ptr<Arc>> arcs;

        for (int step = 0; step < 200; ++step)
        {
            Field* field = fields[random() % fields.size()];
            if (field->HasArc())
            {
                Island* before = islands.Get(field->ParentNode());
                field->Arc()->Pull();
                islands.Disconnect(*field);
                Island::NodeSet nodes, otherNodes;
                Island::FieldSet gathered, otherGathered;
                Island::FindConnected(field->ParentNode(), nodes, gathered);
                Island::FindConnected(field->ConnectedNode(), otherNodes, otherGathered);
                Island* parentSide = islands.Get(field->ParentNode());
                Island* connectedSide = islands.Get(field->ConnectedNode());
                if (nodes.Contains(field->ConnectedNode()))
                {
                    EXPECT_EQ(parentSide, connectedSide);
                    EXPECT_NE(parentSide, before) << "not a bridge: all move to the new island";
                }
                else
                {
                    EXPECT_EQ(parentSide, before) << "the parent side keeps the old object";
                    EXPECT_EQ(InOrder(parentSide->ConnectedNodes()), InOrder(nodes));
                    EXPECT_EQ(InOrder(parentSide->ConnectedFields()), InOrder(gathered));
                }
                EXPECT_EQ(InOrder(connectedSide->ConnectedNodes()), InOrder(otherNodes));
                EXPECT_EQ(InOrder(connectedSide->ConnectedFields()), InOrder(otherGathered));
                continue;
            }
            if (!field->ValidPlacement(Arc(*field))) continue;
            Island* parent = islands.Get(field->ParentNode());
            Island* connected = islands.Get(field->ConnectedNode());
            std::vector<Node*> nodes = InOrder(connected->ConnectedNodes());
            std::vector<Field*> united = InOrder(connected->ConnectedFields());
            if (parent != connected)
            {
                for (Node* node : parent->ConnectedNodes())
                    nodes.push_back(node);
                for (Field* f : parent->ConnectedFields())
                    if (std::find(united.begin(), united.end(), f) == united.end()) united.push_back(f);
            }
            arcs.push_back(std::make_unique<Arc>(*field));
            arcs.back()->Push(field);
            islands.Connect(*field);
            ASSERT_EQ(islands.Get(field->ParentNode()), connected) << "the connected node's island survives";
            EXPECT_EQ(InOrder(connected->ConnectedNodes()), nodes);
            EXPECT_EQ(InOrder(connected->ConnectedFields()), united);
            for (Node* node : nodes)
                EXPECT_EQ(islands.Get(node), connected);
        }
    }
}

TEST(IslandSet, LongChainsJoinFromEitherEnd)
{
    // A row of nodes whose arcs are placed left to right (the parent's island is the long
    // one), then right to left (the connected node's is): one island listing the nodes in the
    // order the joins gathered them. Each join moves one node, so this is quick either way.
    constexpr int Count = 20000;
    for (const bool fromLeft : {true, false})
    {
        Core::Game::Grid grid;
        std::vector<Point> points;
        for (int x = 0; x < Count; ++x)
            points.emplace_back(x, 0);
        ASSERT_EQ(AddNodes(grid, points), Count);
        Core::Data::IslandSet islands;
        for (Node* node : grid.Nodes())
            islands.Add(node);
        std::vector<Field*> fields(grid.Fields().begin(), grid.Fields().end());
        std::sort(fields.begin(), fields.end(),
                  [](const Field* a, const Field* b)
                  { return a->ParentNode()->Position().x < b->ParentNode()->Position().x; });
        if (!fromLeft) std::reverse(fields.begin(), fields.end());
        std::vector<std::unique_ptr<Arc>> arcs;
        for (Field* field : fields)
        {
            arcs.push_back(std::make_unique<Arc>(*field));
            arcs.back()->Push(field);
            islands.Connect(*field);
        }
        Island* island = islands.Get(grid.NodeAt(Point(0, 0)));
        ASSERT_EQ(island->ConnectedNodes().Count(), static_cast<std::size_t>(Count));
        EXPECT_EQ(islands.Get(grid.NodeAt(Point(Count - 1, 0))), island);
        // Each join lists the connected (right-hand) side first: left to right the new node goes
        // in front of the chain, right to left the chain stays in front of the new node. Either
        // way the nodes run from the right end to the left.
        const std::vector<Node*> nodes = InOrder(island->ConnectedNodes());
        for (int i = 0; i < Count; ++i)
            ASSERT_EQ(nodes[static_cast<std::size_t>(i)]->Position(), Point(Count - 1 - i, 0)) << i;
    }
}
