// Random boards played at random, checked after every move against a plain recomputation:
// the islands are the connected components of the arcs, the push targets are exactly the
// fields a push would take, and no two arcs ever lie across each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "CoreTestBoards.h"
#include "core/data/DirectionExtensions.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

using namespace CoreTest;
using Core::Data::DirectionExtensions;
using Core::Game::GameBoard;
using Core::Game::Puzzle;
using Core::Items::Arc;
using Core::Items::Field;
using Core::Items::Node;

namespace
{

// One seeded engine feeds the layout, the arcs and the moves, so an added or reordered call
// changes everything drawn after it. Plain remainders of mt19937 output give the same numbers on
// every standard library, which the standard distributions do not promise. Roll needs n above
// zero.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : _engine(seed) {}
    // 0 .. n-1
    std::size_t Roll(std::size_t n) { return static_cast<std::size_t>(_engine() % n); }
    bool Chance(unsigned percent) { return _engine() % 100 < percent; }

private:
    std::mt19937 _engine;
};

// Node positions in a 7 x 7 square, sorted by x then y so that no node comes between two
// earlier ones; arcs added wherever the placement rule allows.
std::unique_ptr<GameBoard> RandomBoard(Dice& dice)
{
    std::vector<Point> nodes;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (dice.Chance(35)) nodes.emplace_back(x, y);
    if (nodes.size() < 2) nodes = {{0, 0}, {3, 0}};
    auto board = Build({nodes, {}});
    if (board == nullptr) return nullptr;
    std::vector<Field*> fields = board->Fields().Items();
    // Crossing fields compete: the first to get an arc shuts the others out, so the order is
    // shuffled to keep the board's own order from deciding. Each position swaps with itself or a
    // later one; with 5 fields, i = 3 calls Roll(2) and picks 3 or 4.
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::swap(fields[i], fields[i + dice.Roll(fields.size() - i)]);
    for (Field* field : fields)
        if (dice.Chance(50)) board->CreateArc(field); // refused when a crossing field already carries one
    return board;
}

// Component of every node along fields that carry an arc, as a number.
std::map<const Node*, int> Components(const GameBoard& board)
{
    std::map<const Node*, int> component;
    int next = 0;
    for (const Node* start : board.Nodes())
    {
        if (component.contains(start)) continue;
        std::vector<const Node*> todo{start};
        component[start] = next;
        while (!todo.empty())
        {
            const Node* node = todo.back();
            todo.pop_back();
            for (const auto& [dir, field] : node->Fields())
            {
                if (!field->HasArc()) continue;
                // A node lists the fields that start at it and those that end at it, so the
                // neighbour is whichever end is not this node.
                const Node* other =
                    field->ParentNode() == node ? field->ConnectedNode() : field->ParentNode();
                // emplace leaves a numbered node alone and reports false, so each node is queued
                // at most once and a ring of arcs cannot loop for ever.
                if (component.emplace(other, next).second) todo.push_back(other);
            }
        }
        ++next;
    }
    return component;
}

// ASSERT macros need a void function and only leave this one, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void CheckBoard(const Puzzle& puzzle)
{
    const GameBoard& board = puzzle.Board();
    // Arcs and fields agree, and no arc crosses another.
    std::size_t carrying = 0;
    for (const Field* field : board.Fields())
    {
        if (!field->HasArc()) continue;
        ++carrying;
        ASSERT_EQ(field->Arc()->Field(), field);
        ASSERT_TRUE(board.Arcs().Contains(field->Arc()));
        for (const Field* crossing : field->Overlap())
            ASSERT_FALSE(crossing->HasArc()) << field->ToString() << " x " << crossing->ToString();
    }
    // Each counted arc points back to its own field, so the counted arcs are distinct; equal
    // totals then mean the board lists no arc that lies on no field.
    ASSERT_EQ(carrying, board.Arcs().Count());

    // Islands are the components, and each island has gathered the arcs between its nodes.
    const auto component = Components(board);
    for (const Node* a : board.Nodes())
    {
        const auto* island = board.IslandSet().Get(a);
        ASSERT_NE(island, nullptr);
        ASSERT_TRUE(island->Contains(a));
        std::size_t members = 0;
        for (const auto& [node, c] : component)
            members += c == component.at(a) ? 1 : 0;
        // Equal size here and the same component for each member below together show that the two
        // sets match; either check alone would miss a swapped or a missing node.
        ASSERT_EQ(island->ConnectedNodes().Count(), members) << a->ToString();
        for (const Node* b : island->ConnectedNodes())
            ASSERT_EQ(component.at(b), component.at(a));
        for (const auto& [dir, field] : a->Fields())
            if (field->HasArc())
            {
                const auto inskirts = island->Inskirts();
                ASSERT_NE(std::find(inskirts.begin(), inskirts.end(), field), inskirts.end())
                    << field->ToString();
            }
    }

    // The player's state.
    const auto& state = puzzle.PlayerState();
    const Node* here = board.NodeAt(state.PullPosition());
    ASSERT_NE(here, nullptr);
    for (const Node* node : board.Nodes())
    {
        const bool mine = component.at(node) == component.at(here);
        ASSERT_EQ(state.Contains(node), mine);
        ASSERT_EQ(state.PlayerNodes().Contains(const_cast<Node*>(node)), mine);
        ASSERT_NE(state.NonPlayerNodes().Contains(const_cast<Node*>(node)), mine);
        if (node->Final())
        {
            ASSERT_EQ(puzzle.Win(), mine);
        }
    }
    // An arc joins its two ends into one component, so testing the parent node is enough. A held
    // arc lies on no field and is not in this list.
    for (Arc* arc : board.Arcs())
        ASSERT_EQ(state.PlayerArcs().Contains(arc), component.at(arc->ParentNode()) == component.at(here));

    if (Arc* held = puzzle.PulledArc())
    {
        ASSERT_FALSE(state.PushFields().Empty()) << "the field the arc came from is always free";
        for (Field* field : board.Fields())
        {
            // One end on the player's island is enough, since a push may reach out to a new node.
            // With a held arc of length 2, a bare field of length 2 is still no target when a
            // field crossing it carries an arc.
            const bool touches = component.at(field->ParentNode()) == component.at(here) ||
                                 component.at(field->ConnectedNode()) == component.at(here);
            bool free = !field->HasArc() && field->Length() == held->Length();
            for (const Field* crossing : field->Overlap())
                free = free && !crossing->HasArc();
            ASSERT_EQ(state.PushFields().Contains(field), touches && free) << field->ToString();
        }
    }
}

} // namespace

TEST(RandomPlay, IslandsAndPushTargetsStayRight)
{
    Dice dice(20261222);
    int boards = 0;
    int wins = 0;
    for (int round = 0; round < 60; ++round)
    {
        auto built = RandomBoard(dice);
        ASSERT_NE(built, nullptr);
        Puzzle puzzle(std::move(built));
        const GameBoard& board = puzzle.Board();
        ++boards;
        ASSERT_NO_FATAL_FAILURE(CheckBoard(puzzle));
        std::int64_t pushes = 0;
        for (int step = 0; step < 80; ++step)
        {
            const auto& state = puzzle.PlayerState();
            if (!puzzle.IsPulled())
            {
                const auto& mine = state.PlayerArcs();
                const auto& others = state.NonPlayerArcs();
                if (!others.Empty() && dice.Chance(20))
                {
                    // The refused pull leaves nothing held, so the step goes on to pull one of the
                    // player's own arcs.
                    Arc* far = others.Items()[dice.Roll(others.Count())];
                    ASSERT_FALSE(puzzle.PullArc(far, Direction::Up)) << "an arc off the island";
                }
                if (mine.Empty()) break;
                Arc* arc = mine.Items()[dice.Roll(mine.Count())];
                // For an arc from (0,0) to (2,0) facing Right, a pull to the Right is swiped at
                // (2,0) and one to the Left at (0,0); the player then stands on that end.
                const Direction dir =
                    dice.Chance(50) ? arc->Direction() : DirectionExtensions::Opposite(arc->Direction());
                // Swipe at the end of the field that lies in the pulling direction.
                const Point at = dir == arc->Direction() ? arc->ConnectedPosition() : arc->Position();
                ASSERT_TRUE(puzzle.PullArc(at, dir));
                ASSERT_EQ(state.PullPosition(), at);
                ASSERT_EQ(puzzle.PulledArc(), arc);
            }
            else
            {
                const auto& fields = board.Fields().Items();
                // About 60 picks in 100 come from the legal targets to keep play moving, the rest
                // from the whole board so that refusals are tested too. The check after the
                // previous step showed that PushFields is not empty, so Roll gets no zero.
                Field* target = dice.Chance(60)
                                    ? state.PushFields().Items()[dice.Roll(state.PushFields().Count())]
                                    : fields[dice.Roll(fields.size())];
                // Read before the push, because a push that succeeds empties PushFields.
                const bool expected = state.PushFields().Contains(target);
                const std::int64_t before = puzzle.NumMoves();
                ASSERT_EQ(puzzle.PushArc(target), expected) << target->ToString();
                pushes += expected ? 1 : 0;
                ASSERT_EQ(puzzle.NumMoves(), before + (expected ? 1 : 0));
                if (expected)
                {
                    ASSERT_EQ(state.PullPosition(), target->Position());
                }
            }
            ASSERT_NO_FATAL_FAILURE(CheckBoard(puzzle));
            // Counts steps that end on a won board, so one game can add many.
            wins += puzzle.Win() ? 1 : 0;
        }
        ASSERT_EQ(puzzle.NumMoves(), pushes);
    }
    EXPECT_EQ(boards, 60);
    EXPECT_GT(wins, 0) << "the random games should reach some final nodes";
}
