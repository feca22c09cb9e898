#include "engine/input/ScriptProbe.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

struct Entry
{
    std::uint64_t Id;
    ScriptProbe::NodeLocator Locator;
    ScriptProbe::IdleCheck Check;
    std::function<void()> Settle;
};

struct State
{
    std::vector<Entry> Entries;
    std::uint64_t LastId = 0;
};

State& S()
{
    static State state;
    return state;
}

// Entries are kept in the order they were added, so their ids rise: how many were added before
// `id`, and the position of the first added after it.
std::size_t CountBefore(std::uint64_t id)
{
    const auto& entries = S().Entries;
    return static_cast<std::size_t>(std::lower_bound(entries.begin(), entries.end(), id,
                                                     [](const Entry& e, std::uint64_t i)
                                                     { return e.Id < i; }) -
                                    entries.begin());
}

std::size_t FirstAfter(std::uint64_t id)
{
    const auto& entries = S().Entries;
    return static_cast<std::size_t>(std::upper_bound(entries.begin(), entries.end(), id,
                                                     [](std::uint64_t i, const Entry& e)
                                                     { return i < e.Id; }) -
                                    entries.begin());
}

} // namespace

std::uint64_t ScriptProbe::AddNodeLocator(NodeLocator locator)
{
    const std::uint64_t id = ++S().LastId;
    S().Entries.push_back({id, std::move(locator), {}, {}});
    return id;
}

std::uint64_t ScriptProbe::AddIdleCheck(IdleCheck check)
{
    const std::uint64_t id = ++S().LastId;
    S().Entries.push_back({id, {}, std::move(check), {}});
    return id;
}

std::uint64_t ScriptProbe::AddSettle(std::function<void()> settle)
{
    const std::uint64_t id = ++S().LastId;
    S().Entries.push_back({id, {}, {}, std::move(settle)});
    return id;
}

// The walks below call each function from a copy of it, since a function may add or remove
// entries while it runs, and go on from its neighbour by id. The game's functions hold a
// pointer, which std::function keeps in itself: asking allocates nothing, even every frame.

void ScriptProbe::Settle()
{
    for (std::size_t i = 0; i < S().Entries.size();)
    {
        const Entry& e = S().Entries[i];
        const std::uint64_t id = e.Id;
        if (e.Settle)
        {
            const std::function<void()> settle = e.Settle;
            settle();
        }
        i = FirstAfter(id);
    }
}

void ScriptProbe::Remove(std::uint64_t id)
{
    auto& entries = S().Entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; }),
                  entries.end());
}

std::optional<Vector2> ScriptProbe::NodeScreenPosition(int x, int y)
{
    // Newest first.
    for (std::size_t i = S().Entries.size(); i > 0;)
    {
        const Entry& e = S().Entries[i - 1];
        const std::uint64_t id = e.Id;
        if (e.Locator)
        {
            const NodeLocator locator = e.Locator;
            if (auto position = locator(x, y)) return position;
        }
        i = CountBefore(id);
    }
    return std::nullopt;
}

const char* ScriptProbe::BusyReason()
{
    for (std::size_t i = 0; i < S().Entries.size();)
    {
        const Entry& e = S().Entries[i];
        const std::uint64_t id = e.Id;
        if (e.Check)
        {
            const IdleCheck check = e.Check;
            if (const char* reason = check()) return reason;
        }
        i = FirstAfter(id);
    }
    return nullptr;
}

} // namespace engine
