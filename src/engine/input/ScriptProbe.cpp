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

void ScriptProbe::Settle()
{
    const std::vector<Entry> entries = S().Entries;
    for (const Entry& e : entries)
        if (e.Settle) e.Settle();
}

void ScriptProbe::Remove(std::uint64_t id)
{
    auto& entries = S().Entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; }),
                  entries.end());
}

std::optional<Vector2> ScriptProbe::NodeScreenPosition(int x, int y)
{
    // Copies: a locator may register or remove entries while it runs.
    const std::vector<Entry> entries = S().Entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->Locator)
            if (auto position = it->Locator(x, y)) return position;
    return std::nullopt;
}

const char* ScriptProbe::BusyReason()
{
    const std::vector<Entry> entries = S().Entries;
    for (const Entry& e : entries)
        if (e.Check)
            if (const char* reason = e.Check()) return reason;
    return nullptr;
}

} // namespace engine
