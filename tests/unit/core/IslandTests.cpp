// Islands: joins, splits, which island object survives, flood fill and path search.

#include <gtest/gtest.h>

#include <memory>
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
    EXPECT_EQ(whole->ConnectedFields().Items(),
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
