#include "LevelSolver.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "core/data/DirectionExtensions.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Tools
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::PointDir;

namespace
{

// The board reduced to indices: nodes in placement order, fields in building order.
struct Graph
{
    struct Edge
    {
        std::uint32_t Field;
        std::uint32_t Other;
    };
    struct FieldInfo
    {
        std::uint32_t Parent;
        std::uint32_t Connected;
        std::int32_t Length;
        Direction Dir; // from parent to connected
        std::vector<std::uint32_t> Crossing;
    };

    std::vector<Core::Data::Point> Positions;
    std::vector<std::vector<Edge>> Adjacent;
    std::vector<FieldInfo> Fields;
    std::uint32_t Final = 0;
};

Graph MakeGraph(const Core::Game::GameBoard& board)
{
    Graph g;
    std::unordered_map<const Core::Items::Node*, std::uint32_t> nodeIndex;
    for (const auto* node : board.Nodes())
    {
        const auto i = static_cast<std::uint32_t>(g.Positions.size());
        nodeIndex.emplace(node, i);
        g.Positions.push_back(node->Position());
        if (node->Final())
            g.Final = i;
    }
    g.Adjacent.resize(g.Positions.size());
    std::unordered_map<const Core::Items::Field*, std::uint32_t> fieldIndex;
    for (const auto* field : board.Fields())
    {
        const auto i = static_cast<std::uint32_t>(g.Fields.size());
        fieldIndex.emplace(field, i);
        Graph::FieldInfo info;
        info.Parent = nodeIndex.at(field->ParentNode());
        info.Connected = nodeIndex.at(field->ConnectedNode());
        info.Length = field->Length();
        info.Dir = field->Direction();
        g.Fields.push_back(std::move(info));
        g.Adjacent[g.Fields[i].Parent].push_back({i, g.Fields[i].Connected});
        g.Adjacent[g.Fields[i].Connected].push_back({i, g.Fields[i].Parent});
    }
    for (const auto* field : board.Fields())
        for (const auto* other : field->Overlap())
            g.Fields[fieldIndex.at(field)].Crossing.push_back(fieldIndex.at(other));
    return g;
}

// A position: the held arc's length (0: none), the island (its lowest node index) and the
// fields carrying arcs, in ascending order. Packed into a string to serve as a hash key.
struct Position
{
    std::int32_t Held = 0;
    std::uint32_t Island = 0;
    std::vector<std::uint32_t> Arcs;

    std::string Key() const
    {
        std::string key(sizeof(Held) + sizeof(Island) + Arcs.size() * sizeof(std::uint32_t), '\0');
        char* out = key.data();
        std::memcpy(out, &Held, sizeof(Held));
        std::memcpy(out + sizeof(Held), &Island, sizeof(Island));
        if (!Arcs.empty())
            std::memcpy(out + sizeof(Held) + sizeof(Island), Arcs.data(), Arcs.size() * sizeof(std::uint32_t));
        return key;
    }

    static Position FromKey(const std::string& key)
    {
        Position p;
        std::memcpy(&p.Held, key.data(), sizeof(p.Held));
        std::memcpy(&p.Island, key.data() + sizeof(p.Held), sizeof(p.Island));
        p.Arcs.resize((key.size() - sizeof(p.Held) - sizeof(p.Island)) / sizeof(std::uint32_t));
        if (!p.Arcs.empty())
            std::memcpy(p.Arcs.data(), key.data() + sizeof(p.Held) + sizeof(p.Island),
                        p.Arcs.size() * sizeof(std::uint32_t));
        return p;
    }
};

// Labels every node with the lowest node index of its island, following fields that carry an
// arc (`skip` is treated as empty).
void LabelIslands(const Graph& g, const std::vector<char>& occupied, std::vector<std::uint32_t>& label,
                  std::vector<std::uint32_t>& stack, std::uint32_t skip)
{
    constexpr auto Unset = UINT32_MAX;
    label.assign(g.Positions.size(), Unset);
    for (std::uint32_t start = 0; start < g.Positions.size(); ++start)
    {
        if (label[start] != Unset)
            continue;
        label[start] = start;
        stack.assign(1, start);
        while (!stack.empty())
        {
            const auto n = stack.back();
            stack.pop_back();
            for (const auto& e : g.Adjacent[n])
            {
                if (e.Field == skip || !occupied[e.Field] || label[e.Other] != Unset)
                    continue;
                label[e.Other] = start;
                stack.push_back(e.Other);
            }
        }
    }
}

// The lowest node index of `start`'s island, not following `skip`.
std::uint32_t IslandOf(const Graph& g, const std::vector<char>& occupied, std::uint32_t start, std::uint32_t skip,
                       std::vector<char>& seen, std::vector<std::uint32_t>& stack)
{
    seen.assign(g.Positions.size(), 0);
    seen[start] = 1;
    stack.assign(1, start);
    std::uint32_t lowest = start;
    while (!stack.empty())
    {
        const auto n = stack.back();
        stack.pop_back();
        lowest = std::min(lowest, n);
        for (const auto& e : g.Adjacent[n])
        {
            if (e.Field == skip || !occupied[e.Field] || seen[e.Other])
                continue;
            seen[e.Other] = 1;
            stack.push_back(e.Other);
        }
    }
    return lowest;
}

struct StateInfo
{
    const std::string* Key = nullptr;
    std::int64_t Pushes = 0;
    std::int64_t Parent = -1;
    PointDir Swipe;
    bool Done = false;
};

} // namespace

LevelSolver::Result LevelSolver::Solve(const Core::Game::GameBoard& board, std::optional<std::int32_t> heldLength,
                                       Core::Data::Point player, std::size_t maxStates, std::size_t maxKeyBytes)
{
    Result result;
    const Graph g = MakeGraph(board);
    if (g.Positions.empty())
        return result;

    const auto noField = static_cast<std::uint32_t>(g.Fields.size());
    std::vector<char> occupied(g.Fields.size(), 0);
    for (std::uint32_t i = 0; i < g.Fields.size(); ++i)
        occupied[i] = board.GetFieldAt(g.Positions[g.Fields[i].Parent], g.Fields[i].Dir)->HasArc() ? 1 : 0;
    std::uint32_t playerIndex = 0;
    for (std::uint32_t i = 0; i < g.Positions.size(); ++i)
        if (g.Positions[i] == player)
            playerIndex = i;

    std::vector<char> seen;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> label;

    Position start;
    start.Held = heldLength.value_or(0);
    start.Island = IslandOf(g, occupied, playerIndex, noField, seen, stack);
    for (std::uint32_t i = 0; i < g.Fields.size(); ++i)
        if (occupied[i])
            start.Arcs.push_back(i);

    std::unordered_map<std::string, std::int64_t> index;
    std::vector<StateInfo> states;
    std::deque<std::int64_t> queue;
    std::size_t keyBytes = 0;
    bool tooLarge = false;

    // Enters a position reached with `pushes` pushes; false when the limits are reached.
    auto reach = [&](const Position& p, std::int64_t pushes, std::int64_t parent, PointDir swipe, bool front) {
        std::string key = p.Key();
        auto it = index.find(key);
        if (it == index.end())
        {
            if (states.size() >= maxStates || keyBytes + key.size() > maxKeyBytes)
            {
                tooLarge = true;
                return;
            }
            keyBytes += key.size();
            const auto id = static_cast<std::int64_t>(states.size());
            it = index.emplace(std::move(key), id).first;
            states.push_back({&it->first, pushes, parent, swipe, false});
        }
        else
        {
            StateInfo& known = states[static_cast<std::size_t>(it->second)];
            if (known.Done || known.Pushes <= pushes)
                return;
            known.Pushes = pushes;
            known.Parent = parent;
            known.Swipe = swipe;
        }
        if (front)
            queue.push_front(it->second);
        else
            queue.push_back(it->second);
    };

    reach(start, 0, -1, {}, true);
    std::int64_t winner = -1;
    while (!queue.empty() && !tooLarge)
    {
        const auto id = queue.front();
        queue.pop_front();
        if (states[static_cast<std::size_t>(id)].Done)
            continue;
        states[static_cast<std::size_t>(id)].Done = true;
        const std::int64_t pushes = states[static_cast<std::size_t>(id)].Pushes;
        const Position here = Position::FromKey(*states[static_cast<std::size_t>(id)].Key);

        std::fill(occupied.begin(), occupied.end(), 0);
        for (const auto f : here.Arcs)
            occupied[f] = 1;
        LabelIslands(g, occupied, label, stack, noField);
        const auto island = here.Island;
        if (label[g.Final] == island)
        {
            winner = id;
            break;
        }

        if (here.Held == 0)
        {
            // Pull any arc of the island into either of its ends; the player stays on the side of
            // the node the arc was pulled into.
            for (std::size_t k = 0; k < here.Arcs.size(); ++k)
            {
                const auto f = here.Arcs[k];
                const auto& field = g.Fields[f];
                if (label[field.Parent] != island)
                    continue;
                Position next;
                next.Held = field.Length;
                next.Arcs = here.Arcs;
                next.Arcs.erase(next.Arcs.begin() + static_cast<std::ptrdiff_t>(k));
                for (const auto end : {field.Parent, field.Connected})
                {
                    next.Island = IslandOf(g, occupied, end, f, seen, stack);
                    // The swipe points away from the arc, which lies behind the node.
                    const Direction away = end == field.Parent ? DirectionExtensions::Opposite(field.Dir) : field.Dir;
                    reach(next, pushes, id, PointDir(g.Positions[end], away), true);
                }
            }
        }
        else
        {
            // Push the held arc onto any empty field of its length that touches the island and
            // crosses no arc; the swipe starts at the field's end on the island.
            for (std::uint32_t f = 0; f < g.Fields.size(); ++f)
            {
                const auto& field = g.Fields[f];
                if (occupied[f] || field.Length != here.Held)
                    continue;
                const bool parentSide = label[field.Parent] == island;
                if (!parentSide && label[field.Connected] != island)
                    continue;
                bool blocked = false;
                for (const auto c : field.Crossing)
                    blocked = blocked || occupied[c];
                if (blocked)
                    continue;
                Position next;
                next.Held = 0;
                next.Island = std::min(label[field.Parent], label[field.Connected]);
                next.Arcs = here.Arcs;
                next.Arcs.insert(std::upper_bound(next.Arcs.begin(), next.Arcs.end(), f), f);
                const PointDir swipe = parentSide
                                           ? PointDir(g.Positions[field.Parent], field.Dir)
                                           : PointDir(g.Positions[field.Connected], DirectionExtensions::Opposite(field.Dir));
                reach(next, pushes + 1, id, swipe, false);
            }
        }
    }

    result.States = states.size();
    if (winner < 0)
    {
        result.Outcome = tooLarge ? Outcome::TooLarge : Outcome::Unsolvable;
        return result;
    }
    result.Outcome = Outcome::Solved;
    result.Par = states[static_cast<std::size_t>(winner)].Pushes;
    for (auto at = winner; states[static_cast<std::size_t>(at)].Parent >= 0; at = states[static_cast<std::size_t>(at)].Parent)
        result.Swipes.push_back(states[static_cast<std::size_t>(at)].Swipe);
    std::reverse(result.Swipes.begin(), result.Swipes.end());
    return result;
}

} // namespace Tools
