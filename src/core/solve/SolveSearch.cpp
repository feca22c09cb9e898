/*
 * Finds the fewest pushes that join the player's island to the final node, or to each node in
 * turn. The board becomes a graph of indices, and a position is a short row of words, so positions
 * can be hashed and compared quickly. Pulls cost nothing and pushes cost one, so a double-ended
 * queue suffices to expand positions in order of pushes. Start enters the first position, Step
 * takes positions from the queue, Expand derives their successors and Reach_ stores them or
 * improves known ones. When the search ends, Conclude turns the parent links into the list of
 * swipes.
 */
#include "core/solve/SolveSearch.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "core/data/DirectionExtensions.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Solve
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::PointDir;

namespace
{

// Marks a graph without a final node; Start also passes it to IslandOf as a field index that
// matches no field.
constexpr std::uint32_t NoNode = UINT32_MAX;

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
    std::uint32_t Final = NoNode;
};

// Indices follow the board's own iteration order, which lets callers match results by node index
// to the board's nodes.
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
        // `info` is moved from here, so the lines below read the stored copy.
        g.Fields.push_back(std::move(info));
        g.Adjacent[g.Fields[i].Parent].push_back({i, g.Fields[i].Connected});
        g.Adjacent[g.Fields[i].Connected].push_back({i, g.Fields[i].Parent});
    }
    // Needs a second pass: a crossing field may come later in the list and would have no index yet
    // during the first.
    for (const auto* field : board.Fields())
        for (const auto* other : field->Overlap())
            g.Fields[fieldIndex.at(field)].Crossing.push_back(fieldIndex.at(other));
    return g;
}

bool Bit(const std::uint64_t* bits, std::uint32_t i)
{
    // Field 70 is bit 6 of word 1, as 70 >> 6 = 1 and 70 & 63 = 6.
    return ((bits[i >> 6] >> (i & 63)) & 1u) != 0;
}

void SetBit(std::uint64_t* bits, std::uint32_t i, bool on)
{
    const std::uint64_t mask = std::uint64_t{1} << (i & 63);
    bits[i >> 6] = on ? (bits[i >> 6] | mask) : (bits[i >> 6] & ~mask);
}

// A position is a row of 64-bit words: the first holds the held arc's length (0: none) in its
// low byte and the player's island (its lowest node index) above it; the others hold one bit
// per field that carries an arc.
std::uint64_t Header(std::uint32_t held, std::uint32_t island)
{
    // A held length of 3 on island 5 gives 5 * 256 + 3 = 1283. The length must fit in the low
    // byte, or it would spill into the island.
    return held | (std::uint64_t{island} << 8);
}
std::uint32_t HeldOf(const std::uint64_t* key)
{
    return static_cast<std::uint32_t>(key[0] & 0xFFu);
}
std::uint32_t IslandOfKey(const std::uint64_t* key)
{
    return static_cast<std::uint32_t>(key[0] >> 8);
}

// Only picks the first slot to try; Reach_ compares whole keys, so a collision costs time but does
// not merge two positions.
std::uint64_t Hash(const std::uint64_t* key, std::size_t words)
{
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < words; ++i)
    {
        h ^= key[i] + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9u;
    }
    return h ^ (h >> 31);
}

// The cheapest known way into a position: the state before it and the swipe that led here. Parent
// is -1 for the first position. Once Done is set, the record is final.
struct StateInfo
{
    std::int32_t Pushes = 0;
    std::int32_t Parent = -1;
    std::uint32_t SwipeNode = 0;
    Direction SwipeDir = Direction::None;
    bool Done = false;
};

} // namespace

std::optional<PointDir> SolveResult::NextSwipe() const
{
    // A solved position may have no swipes, when the final node is already on the player's island.
    if (Outcome != SolveOutcome::Solved || Swipes.empty()) return std::nullopt;
    return Swipes.front();
}

std::string SolveResult::Describe() const
{
    switch (Outcome)
    {
    case SolveOutcome::Solved:
        return "par " + std::to_string(Pushes);
    case SolveOutcome::Unsolvable:
        return "unsolvable";
    case SolveOutcome::GaveUp:
        return "gave up after " + std::to_string(Positions) + " positions";
    }
    return "";
}

// A state's id is its index in States and also locates its key in Keys, so both must grow
// together. Table holds only ids.
struct SolveSearch::Impl
{
    Graph G;
    SolveLimits Limits;
    std::size_t Words = 1;
    std::size_t BytesPerPosition = 0;

    std::vector<std::uint64_t> Keys; // Words per position
    std::vector<StateInfo> States;
    std::vector<std::int32_t> Table; // open addressing, -1 empty
    std::deque<std::int32_t> Queue;

    std::vector<std::uint32_t> Label;
    std::vector<std::uint32_t> Stack;
    std::vector<char> Seen;
    std::vector<std::uint64_t> Scratch;
    // Steps spent on graphs and keys, compared with MaxWork in place of time, so the same input
    // stops at the same point on any machine.
    std::uint64_t Work = 0;

    bool Finished = false;
    bool GaveUp = false;
    std::int32_t Winner = -1;
    SolveResult Answer;

    // For ReachAllNodes: the fewest pushes at which each node joined the island; empty when
    // the search looks for the final node.
    std::vector<std::int32_t> Reach;
    bool ReachMode = false;

    void Start(std::optional<std::int32_t> heldLength, const std::vector<char>& occupied,
               std::uint32_t player)
    {
        const auto fieldCount = G.Fields.size();
        // One header word plus the field bits rounded up to whole words: 64 fields take 2 words,
        // 65 take 3.
        Words = 1 + (fieldCount + 63) / 64;
        // A key, its record, two slots of the index and a place in the queue.
        BytesPerPosition = Words * sizeof(std::uint64_t) + sizeof(StateInfo) + 2 * sizeof(std::int32_t) +
                           sizeof(std::int32_t);
        Scratch.assign(Words, 0);
        // Without nodes there is no island to start from; the next Step only concludes, with
        // Unsolvable.
        if (G.Positions.empty())
        {
            Finished = true;
            return;
        }
        std::vector<std::uint64_t> key(Words, 0);
        for (std::uint32_t f = 0; f < fieldCount; ++f)
            SetBit(key.data() + 1, f, occupied[f] != 0);
        const auto held = static_cast<std::uint32_t>(std::clamp(heldLength.value_or(0), 0, 255));
        // Storing the island, not the player's node, makes positions equal when the player merely
        // stands elsewhere on the same island.
        key[0] = Header(held, IslandOf(key.data() + 1, player, NoNode));
        Reach_(key.data(), 0, -1, 0, Direction::None, true);
    }

    // Labels every node with the lowest node index of its island, following fields that carry
    // an arc.
    void LabelIslands(const std::uint64_t* occupied)
    {
        Work += G.Positions.size() + G.Fields.size();
        constexpr auto Unset = UINT32_MAX;
        Label.assign(G.Positions.size(), Unset);
        // Starts are tried in rising order, so the first unlabelled node is the lowest of its
        // island and its index can serve as the label.
        for (std::uint32_t start = 0; start < G.Positions.size(); ++start)
        {
            if (Label[start] != Unset) continue;
            Label[start] = start;
            Stack.assign(1, start);
            while (!Stack.empty())
            {
                const auto n = Stack.back();
                Stack.pop_back();
                for (const auto& e : G.Adjacent[n])
                {
                    if (!Bit(occupied, e.Field) || Label[e.Other] != Unset) continue;
                    Label[e.Other] = start;
                    Stack.push_back(e.Other);
                }
            }
        }
    }

    // The lowest node index of `start`'s island, not following `skip`.
    std::uint32_t IslandOf(const std::uint64_t* occupied, std::uint32_t start, std::uint32_t skip)
    {
        // Used where a single island is needed; LabelIslands covers the whole board.
        Work += G.Positions.size();
        Seen.assign(G.Positions.size(), 0);
        Seen[start] = 1;
        Stack.assign(1, start);
        std::uint32_t lowest = start;
        while (!Stack.empty())
        {
            const auto n = Stack.back();
            Stack.pop_back();
            lowest = std::min(lowest, n);
            Work += G.Adjacent[n].size();
            for (const auto& e : G.Adjacent[n])
            {
                if (e.Field == skip || !Bit(occupied, e.Field) || Seen[e.Other]) continue;
                Seen[e.Other] = 1;
                Stack.push_back(e.Other);
            }
        }
        return lowest;
    }

    const std::uint64_t* KeyOf(std::int32_t id) const
    {
        // The pointer is valid only until the next key is added, since Keys may then reallocate.
        return Keys.data() + static_cast<std::size_t>(id) * Words;
    }

    void Grow()
    {
        // The size stays a power of two, so `& mask` can replace a remainder. Slots depend on the
        // mask, so all ids are placed anew from their keys.
        std::vector<std::int32_t> table(Table.empty() ? 1024 : Table.size() * 2, -1);
        const std::size_t mask = table.size() - 1;
        for (std::int32_t id = 0; id < static_cast<std::int32_t>(States.size()); ++id)
        {
            std::size_t slot = Hash(KeyOf(id), Words) & mask;
            while (table[slot] >= 0)
                slot = (slot + 1) & mask;
            table[slot] = id;
        }
        Table = std::move(table);
    }

    // Enters a position reached with `pushes` pushes from state `parent` by a swipe; a free
    // move goes to the front of the queue, a push to the back.
    void Reach_(const std::uint64_t* key, std::int32_t pushes, std::int32_t parent, std::uint32_t swipeNode,
                Direction swipeDir, bool front)
    {
        Work += Words;
        // Keeps the table at most half full, so probing always meets an empty slot: 1024 slots
        // hold 512 positions, and the next call grows the table. It must come before the slot is
        // computed, because growing moves the entries.
        if (Table.size() < 2 * (States.size() + 1)) Grow();
        const std::size_t mask = Table.size() - 1;
        std::size_t slot = Hash(key, Words) & mask;
        std::int32_t id = -1;
        while (Table[slot] >= 0)
        {
            if (std::equal(key, key + Words, KeyOf(Table[slot])))
            {
                id = Table[slot];
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (id < 0)
        {
            const std::size_t maxPositions = std::min<std::size_t>(Limits.MaxPositions, INT32_MAX);
            // The limits stop only new positions; a known one can still be improved.
            if (States.size() >= maxPositions || (States.size() + 1) * BytesPerPosition > Limits.MaxBytes)
            {
                GaveUp = true;
                return;
            }
            id = static_cast<std::int32_t>(States.size());
            Keys.insert(Keys.end(), key, key + Words);
            States.push_back({pushes, parent, swipeNode, swipeDir, false});
            Table[slot] = id;
        }
        else
        {
            StateInfo& known = States[static_cast<std::size_t>(id)];
            // A cheaper way to a known position replaces its record and queues it again. The older
            // queue entry stays and is skipped in Step once the state is done.
            if (known.Done || known.Pushes <= pushes) return;
            known.Pushes = pushes;
            known.Parent = parent;
            known.SwipeNode = swipeNode;
            known.SwipeDir = swipeDir;
        }
        // Keeps the queue sorted by pushes: a pull has the count of the state being expanded and
        // goes first, a push has one more and goes last.
        if (front)
            Queue.push_front(id);
        else
            Queue.push_back(id);
    }

    void Expand(std::int32_t id)
    {
        // Read out now, as Reach_ may reallocate States while the successors are entered.
        const std::int32_t pushes = States[static_cast<std::size_t>(id)].Pushes;
        // The key may move when positions are added; work on a copy.
        std::copy(KeyOf(id), KeyOf(id) + Words, Scratch.begin());
        const std::uint64_t* here = Scratch.data();
        const std::uint64_t* occupied = here + 1;
        const auto held = HeldOf(here);
        const auto island = IslandOfKey(here);
        const auto fieldCount = static_cast<std::uint32_t>(G.Fields.size());

        LabelIslands(occupied);
        if (ReachMode)
        {
            // Positions are expanded in rising order of pushes, so the first value written for a
            // node is its fewest and is not overwritten.
            for (std::uint32_t n = 0; n < G.Positions.size(); ++n)
                if (Label[n] == island && Reach[n] < 0) Reach[n] = pushes;
        }
        else if (G.Final != NoNode && Label[G.Final] == island)
        {
            // The win is tested on expansion, not on entry, since only then is it certain that no
            // cheaper way exists.
            Winner = id;
            Finished = true;
            return;
        }

        std::vector<std::uint64_t> next(here, here + Words);
        if (held == 0)
        {
            // Pull any arc of the island into either of its ends; the player stays on the side
            // of the node the arc was pulled into.
            for (std::uint32_t f = 0; f < fieldCount && !GaveUp; ++f)
            {
                const auto& field = G.Fields[f];
                // An arc joins its two ends into one island, so testing the parent end is enough.
                if (!Bit(occupied, f) || Label[field.Parent] != island) continue;
                std::copy(here, here + Words, next.begin());
                SetBit(next.data() + 1, f, false);
                for (const auto end : {field.Parent, field.Connected})
                {
                    // Removing the arc may split the island, so each end needs its own search.
                    // `occupied` still shows the arc as lying there, hence the field to skip.
                    next[0] = Header(static_cast<std::uint32_t>(field.Length), IslandOf(occupied, end, f));
                    // The swipe points away from the arc, which lies behind the node.
                    const Direction away =
                        end == field.Parent ? DirectionExtensions::Opposite(field.Dir) : field.Dir;
                    Reach_(next.data(), pushes, id, end, away, true);
                }
            }
        }
        else
        {
            // Push the held arc onto any empty field of its length that touches the island and
            // crosses no arc; the swipe starts at the field's end on the island.
            for (std::uint32_t f = 0; f < fieldCount && !GaveUp; ++f)
            {
                const auto& field = G.Fields[f];
                if (Bit(occupied, f) || static_cast<std::uint32_t>(field.Length) != held) continue;
                const bool parentSide = Label[field.Parent] == island;
                if (!parentSide && Label[field.Connected] != island) continue;
                bool blocked = false;
                for (const auto c : field.Crossing)
                    blocked = blocked || Bit(occupied, c);
                Work += field.Crossing.size();
                if (blocked) continue;
                std::copy(here, here + Words, next.begin());
                // The push joins the islands of both ends, so the lower label is the lowest node
                // of the union: labels 2 and 5 become 2. No new search is needed.
                next[0] = Header(0, std::min(Label[field.Parent], Label[field.Connected]));
                SetBit(next.data() + 1, f, true);
                // When both ends lie on the island, either swipe leads to the same position; the
                // parent end is used.
                if (parentSide)
                    Reach_(next.data(), pushes + 1, id, field.Parent, field.Dir, false);
                else
                    Reach_(next.data(), pushes + 1, id, field.Connected,
                           DirectionExtensions::Opposite(field.Dir), false);
            }
        }
    }

    // Handles at most `positions` queue entries, counting outdated ones that are skipped, so a
    // caller can spread the search over several calls.
    bool Step(std::size_t positions)
    {
        for (std::size_t i = 0; i < positions && !Finished; ++i)
        {
            // An empty queue without GaveUp means all reachable positions were tried, which proves
            // the level unsolvable. Work is checked between expansions, so one expansion may
            // exceed MaxWork.
            if (GaveUp || Queue.empty() || Work > Limits.MaxWork)
            {
                GaveUp = GaveUp || Work > Limits.MaxWork;
                Finished = true;
                break;
            }
            const auto id = Queue.front();
            Queue.pop_front();
            StateInfo& info = States[static_cast<std::size_t>(id)];
            if (info.Done) continue;
            // The reference is not used after this line, because Expand may reallocate States.
            info.Done = true;
            Expand(id);
        }
        Answer.Positions = States.size();
        if (Finished) Conclude();
        return Finished;
    }

    void Conclude()
    {
        Answer.Positions = States.size();
        Answer.Swipes.clear();
        if (Winner < 0)
        {
            Answer.Outcome = GaveUp ? SolveOutcome::GaveUp : SolveOutcome::Unsolvable;
            return;
        }
        Answer.Outcome = SolveOutcome::Solved;
        Answer.Pushes = States[static_cast<std::size_t>(Winner)].Pushes;
        // Walks back from the winning state to the first one, whose Parent is -1 and which has no
        // swipe of its own. The swipes come out last to first and are reversed below.
        for (auto at = Winner; States[static_cast<std::size_t>(at)].Parent >= 0;
             at = States[static_cast<std::size_t>(at)].Parent)
        {
            const auto& s = States[static_cast<std::size_t>(at)];
            Answer.Swipes.emplace_back(G.Positions[s.SwipeNode], s.SwipeDir);
        }
        std::reverse(Answer.Swipes.begin(), Answer.Swipes.end());
        // The search is over; what it kept is no longer needed.
        Keys = {};
        States = {};
        Table = {};
        Queue = {};
    }
};

SolveSearch::SolveSearch(const Game::GameBoard& board, std::optional<std::int32_t> heldLength,
                         Data::Point player, SolveLimits limits)
    : _impl(std::make_unique<Impl>())
{
    _impl->G = MakeGraph(board);
    _impl->Limits = limits;
    // A player position that matches no node falls back to node 0.
    std::uint32_t playerIndex = 0;
    for (std::uint32_t i = 0; i < _impl->G.Positions.size(); ++i)
        if (_impl->G.Positions[i] == player) playerIndex = i;
    std::vector<char> occupied(_impl->G.Fields.size(), 0);
    for (std::uint32_t f = 0; f < _impl->G.Fields.size(); ++f)
    {
        const auto& info = _impl->G.Fields[f];
        // The graph does not record arcs, so each field is looked up again by its parent's
        // position and direction.
        const auto* field = board.GetFieldAt(_impl->G.Positions[info.Parent], info.Dir);
        occupied[f] = field != nullptr && field->HasArc() ? 1 : 0;
    }
    _impl->Start(heldLength, occupied, playerIndex);
}

namespace
{
std::optional<std::int32_t> HeldLength(const Game::Puzzle& puzzle)
{
    if (!puzzle.IsPulled()) return std::nullopt;
    return puzzle.PulledArc()->Length();
}
} // namespace

// The node given by PullPosition stands for the player; only its island enters the search.
SolveSearch::SolveSearch(const Game::Puzzle& puzzle, SolveLimits limits)
    : SolveSearch(puzzle.Board(), HeldLength(puzzle), puzzle.PlayerState().PullPosition(), limits)
{
}

// The moves and the destructor are defined here, where Impl is complete, as std::unique_ptr needs
// the full type to delete it.
SolveSearch::SolveSearch(SolveSearch&&) noexcept = default;
SolveSearch& SolveSearch::operator=(SolveSearch&&) noexcept = default;
SolveSearch::~SolveSearch() = default;

bool SolveSearch::Step(std::size_t positions)
{
    return _impl->Step(positions);
}

bool SolveSearch::StepUntil(std::chrono::steady_clock::time_point deadline)
{
    // The clock is read only after each batch of 32 entries, so at least one batch runs even if
    // the deadline has passed, and the last may overrun it.
    while (!_impl->Step(32))
        if (std::chrono::steady_clock::now() >= deadline) return false;
    return true;
}

bool SolveSearch::Done() const
{
    return _impl->Finished;
}

const SolveResult& SolveSearch::Result() const
{
    return _impl->Answer;
}

std::size_t SolveSearch::Positions() const
{
    // A win releases States, so the count saved in the answer is used once the search is finished.
    return _impl->Finished ? _impl->Answer.Positions : _impl->States.size();
}

std::vector<std::int32_t> SolveSearch::ReachAllNodes()
{
    // Must be set before the first step: without it, Expand stops at the final node and records no
    // counts. In this mode no state wins, so the search runs until the queue is empty or a limit
    // is hit; nodes not joined by then keep -1.
    _impl->ReachMode = true;
    _impl->Reach.assign(_impl->G.Positions.size(), -1);
    while (!_impl->Step(SIZE_MAX))
    {
    }
    return _impl->Reach;
}

} // namespace Core::Solve
