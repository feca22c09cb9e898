/*
 * Searches the positions of a board for the line with the fewest pushes. The board is first
 * reduced to a graph of indices; a position is packed into a string key, which the search uses to
 * recognise it when it is reached again. The queue holds state ids: a state taken from the front
 * is settled, tested for a win, and its pulls or pushes enter further states. Each state remembers
 * the state and swipe it came from, and walking these links back from the winner gives the answer.
 * One work counter runs through the island walks and the search to bound the time.
 */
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
    // A field as seen from one of its ends: its index in Fields, and the node index of the
    // opposite end.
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
        // Indices of the fields that must all be empty before an arc can be pushed onto this one.
        std::vector<std::uint32_t> Crossing;
    };

    // Positions and Adjacent share the node index; an island is named by such an index too.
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
        if (node->Final()) g.Final = i;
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
        // `info` is moved from here, so the lines below read the stored copy. The field is entered
        // at both of its ends, which lets a walk cross it either way.
        g.Fields.push_back(std::move(info));
        g.Adjacent[g.Fields[i].Parent].push_back({i, g.Fields[i].Connected});
        g.Adjacent[g.Fields[i].Connected].push_back({i, g.Fields[i].Parent});
    }
    // A second pass, because a field may overlap one that comes later in the list, and `at` would
    // throw for a field that has no index yet.
    for (const auto* field : board.Fields())
        for (const auto* other : field->Overlap())
            g.Fields[fieldIndex.at(field)].Crossing.push_back(fieldIndex.at(other));
    return g;
}

// A position: the held arc's length (0: none), the island (its lowest node index) and one bit
// per field that carries an arc, packed into a string that serves as the hash key. For boards
// of the usual size the key fits in the string itself, with no allocation of its own.
struct Position
{
    std::uint8_t Held = 0;
    std::uint32_t Island = 0;
    std::vector<char> Occupied;

    static constexpr std::size_t Header = sizeof(Held) + sizeof(Island);

    // Rounds the bits up to whole bytes: 10 fields take 2 bytes, which with the 5 header bytes
    // makes a key of 7.
    static std::size_t KeySize(std::size_t fieldCount) { return Header + (fieldCount + 7) / 8; }

    std::string Key() const
    {
        // The string starts zeroed, so only occupied fields need a write. Field 10 lands in byte 5
        // + 10 / 8 = 6, at bit 10 % 8 = 2. The header goes in by memcpy because Island starts at
        // offset 1, which is not aligned for a 32-bit value.
        std::string key(KeySize(Occupied.size()), '\0');
        std::memcpy(key.data(), &Held, sizeof(Held));
        std::memcpy(key.data() + sizeof(Held), &Island, sizeof(Island));
        for (std::size_t f = 0; f < Occupied.size(); ++f)
            if (Occupied[f]) key[Header + f / 8] = static_cast<char>(key[Header + f / 8] | (1 << (f % 8)));
        return key;
    }

    // The reverse of Key. The field count has to be passed in, because the key holds only whole
    // bytes: 9 and 16 fields both give 7 bytes.
    static Position FromKey(const std::string& key, std::size_t fieldCount)
    {
        Position p;
        std::memcpy(&p.Held, key.data(), sizeof(p.Held));
        std::memcpy(&p.Island, key.data() + sizeof(p.Held), sizeof(p.Island));
        p.Occupied.resize(fieldCount);
        // `& 1` drops the neighbouring bits, and also the sign bits that the shift brings in when
        // char is signed and the top bit is set.
        for (std::size_t f = 0; f < fieldCount; ++f)
            p.Occupied[f] = static_cast<char>((key[Header + f / 8] >> (f % 8)) & 1);
        return p;
    }
};

// Labels every node with the lowest node index of its island, following fields that carry an
// arc (`skip` is treated as empty).
void LabelIslands(const Graph& g, const std::vector<char>& occupied, std::vector<std::uint32_t>& label,
                  std::vector<std::uint32_t>& stack, std::uint32_t skip, std::uint64_t& work)
{
    work += g.Positions.size() + g.Fields.size();
    constexpr auto Unset = UINT32_MAX;
    label.assign(g.Positions.size(), Unset);
    // Starts go upwards, so the first unlabelled node is the lowest of its island and its index
    // can serve as the label. With nodes 0 and 2 joined and node 1 alone, the labels are 0, 1, 0.
    for (std::uint32_t start = 0; start < g.Positions.size(); ++start)
    {
        if (label[start] != Unset) continue;
        label[start] = start;
        stack.assign(1, start);
        while (!stack.empty())
        {
            const auto n = stack.back();
            stack.pop_back();
            for (const auto& e : g.Adjacent[n])
            {
                if (e.Field == skip || !occupied[e.Field] || label[e.Other] != Unset) continue;
                label[e.Other] = start;
                stack.push_back(e.Other);
            }
        }
    }
}

// The lowest node index of `start`'s island, not following `skip`.
std::uint32_t IslandOf(const Graph& g, const std::vector<char>& occupied, std::uint32_t start,
                       std::uint32_t skip, std::vector<char>& seen, std::vector<std::uint32_t>& stack,
                       std::uint64_t& work)
{
    // Walks one island only, which is enough when a single label is needed. `seen` and `stack` are
    // scratch space of the caller, reset here and reused to avoid an allocation per call.
    work += g.Positions.size();
    seen.assign(g.Positions.size(), 0);
    seen[start] = 1;
    stack.assign(1, start);
    std::uint32_t lowest = start;
    while (!stack.empty())
    {
        const auto n = stack.back();
        stack.pop_back();
        lowest = std::min(lowest, n);
        work += g.Adjacent[n].size();
        for (const auto& e : g.Adjacent[n])
        {
            if (e.Field == skip || !occupied[e.Field] || seen[e.Other]) continue;
            seen[e.Other] = 1;
            stack.push_back(e.Other);
        }
    }
    return lowest;
}

// What the search knows of one position. Pushes, Parent and Swipe may still be replaced by a
// cheaper way in until Done is set; after that they are final.
struct StateInfo
{
    // Points at the key stored in the index map, so the string is kept once. Elements of an
    // unordered_map stay where they are when it rehashes, which keeps the pointer valid as the map
    // grows.
    const std::string* Key = nullptr;
    std::int32_t Pushes = 0;
    std::int32_t Parent = -1;
    PointDir Swipe;
    bool Done = false;
};

} // namespace

LevelSolver::Result LevelSolver::Solve(const Core::Game::GameBoard& board,
                                       std::optional<std::int32_t> heldLength, Core::Data::Point player,
                                       std::size_t maxStates, std::size_t maxKeyBytes)
{
    Result result;
    const Graph g = MakeGraph(board);
    if (g.Positions.empty()) return result;
    // Indices and move counts are kept in 32 bits; the limits keep them far from overflowing.
    maxStates = std::min<std::size_t>(maxStates, INT32_MAX);

    const auto fieldCount = g.Fields.size();
    // One past the last field index, so it matches no edge and the walks skip nothing.
    const auto noField = static_cast<std::uint32_t>(fieldCount);
    std::uint32_t playerIndex = 0;
    for (std::uint32_t i = 0; i < g.Positions.size(); ++i)
        if (g.Positions[i] == player) playerIndex = i;

    std::vector<char> seen;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> label;

    Position start;
    start.Held = static_cast<std::uint8_t>(heldLength.value_or(0));
    start.Occupied.resize(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i)
        start.Occupied[i] =
            board.GetFieldAt(g.Positions[g.Fields[i].Parent], g.Fields[i].Dir)->HasArc() ? 1 : 0;
    std::uint64_t work = 0;
    start.Island = IslandOf(g, start.Occupied, playerIndex, noField, seen, stack, work);

    // `index` finds a state's id by its key, and the id is its slot in `states`. The queue may
    // hold one id several times.
    std::unordered_map<std::string, std::int32_t> index;
    std::vector<StateInfo> states;
    std::deque<std::int32_t> queue;
    const std::size_t keySize = Position::KeySize(fieldCount);
    bool tooLarge = false;

    // Enters a position reached with `pushes` pushes from state `parent` by `swipe`; a free
    // move goes to the front of the queue, a push to the back.
    auto reach = [&](const Position& p, std::int32_t pushes, std::int32_t parent, PointDir swipe, bool front)
    {
        work += p.Occupied.size();
        std::string key = p.Key();
        auto it = index.find(key);
        if (it == index.end())
        {
            // Checked before the new state is added, with its own key counted in. A position that
            // is already known needs no room and is not stopped here.
            if (states.size() >= maxStates || (states.size() + 1) * keySize > maxKeyBytes)
            {
                tooLarge = true;
                return;
            }
            const auto id = static_cast<std::int32_t>(states.size());
            it = index.emplace(std::move(key), id).first;
            states.push_back({&it->first, pushes, parent, swipe, false});
        }
        else
        {
            StateInfo& known = states[static_cast<std::size_t>(it->second)];
            // Only a strictly cheaper way in replaces the old one. The id is then queued again,
            // and the older entry is dropped later by the Done test.
            if (known.Done || known.Pushes <= pushes) return;
            known.Pushes = pushes;
            known.Parent = parent;
            known.Swipe = swipe;
        }
        // This keeps the queue ordered by pushes: a pull leaves the count as it is and belongs
        // before the states that cost one more.
        if (front)
            queue.push_front(it->second);
        else
            queue.push_back(it->second);
    };

    reach(start, 0, -1, {}, true);
    std::int32_t winner = -1;
    while (!queue.empty() && !tooLarge)
    {
        if (work > MaxWork)
        {
            tooLarge = true;
            break;
        }
        const auto id = queue.front();
        queue.pop_front();
        StateInfo& info = states[static_cast<std::size_t>(id)];
        // A leftover entry of a state that was queued more than once.
        if (info.Done) continue;
        info.Done = true;
        // Copied, along with the decoded position, because `reach` may grow `states` and leave
        // `info` dangling. Do not use `info` inside the loops below.
        const std::int32_t pushes = info.Pushes;
        const Position here = Position::FromKey(*info.Key, fieldCount);

        LabelIslands(g, here.Occupied, label, stack, noField, work);
        const auto island = here.Island;
        // The win is tested when a state is taken and not when it is entered, because until then a
        // cheaper way in may still turn up.
        if (label[g.Final] == island)
        {
            winner = id;
            break;
        }

        if (here.Held == 0)
        {
            // Pull any arc of the island into either of its ends; the player stays on the side of
            // the node the arc was pulled into.
            for (std::uint32_t f = 0; f < fieldCount; ++f)
            {
                const auto& field = g.Fields[f];
                // An occupied field joins its two ends, so both lie on the same island and testing
                // the parent is enough.
                if (!here.Occupied[f] || label[field.Parent] != island) continue;
                Position next = here;
                next.Held = static_cast<std::uint8_t>(field.Length);
                next.Occupied[f] = 0;
                for (const auto end : {field.Parent, field.Connected})
                {
                    // Passing `f` as the field to skip walks the board as if the arc were already
                    // lifted. If that splits the island, the two ends give two positions; if not,
                    // both give the same key and `reach` drops the second.
                    next.Island = IslandOf(g, here.Occupied, end, f, seen, stack, work);
                    // The swipe points away from the arc, which lies behind the node.
                    const Direction away =
                        end == field.Parent ? DirectionExtensions::Opposite(field.Dir) : field.Dir;
                    // For a field that runs Right, the pull at the parent is swiped Left and the
                    // one at the connected node Right.
                    reach(next, pushes, id, PointDir(g.Positions[end], away), true);
                }
            }
        }
        else
        {
            // Push the held arc onto any empty field of its length that touches the island and
            // crosses no arc; the swipe starts at the field's end on the island.
            for (std::uint32_t f = 0; f < fieldCount; ++f)
            {
                const auto& field = g.Fields[f];
                if (here.Occupied[f] || field.Length != here.Held) continue;
                // With both ends on the island the parent is used and the other end is not tried,
                // since both swipes lead to the same position.
                const bool parentSide = label[field.Parent] == island;
                if (!parentSide && label[field.Connected] != island) continue;
                bool blocked = false;
                for (const auto c : field.Crossing)
                    blocked = blocked || here.Occupied[c];
                work += field.Crossing.size();
                if (blocked) continue;
                Position next = here;
                next.Held = 0;
                // The push joins the two islands. Each label is already the lowest index of its
                // island, so the smaller one names the union without another walk: 2 and 5 become
                // 2.
                next.Island = std::min(label[field.Parent], label[field.Connected]);
                next.Occupied[f] = 1;
                const PointDir swipe = parentSide ? PointDir(g.Positions[field.Parent], field.Dir)
                                                  : PointDir(g.Positions[field.Connected],
                                                             DirectionExtensions::Opposite(field.Dir));
                reach(next, pushes + 1, id, swipe, false);
            }
        }
    }

    result.States = states.size();
    // An empty queue without a winner means that the reachable positions are used up; a limit that
    // was hit proves nothing, so the two get different outcomes.
    if (winner < 0)
    {
        result.Outcome = tooLarge ? Outcome::TooLarge : Outcome::Unsolvable;
        return result;
    }
    result.Outcome = Outcome::Solved;
    result.Par = states[static_cast<std::size_t>(winner)].Pushes;
    // The start has Parent -1 and no swipe of its own, so the walk ends there. A board that is
    // already won gives par 0 and no swipes.
    for (auto at = winner; states[static_cast<std::size_t>(at)].Parent >= 0;
         at = states[static_cast<std::size_t>(at)].Parent)
        result.Swipes.push_back(states[static_cast<std::size_t>(at)].Swipe);
    std::reverse(result.Swipes.begin(), result.Swipes.end());
    return result;
}

} // namespace Tools
