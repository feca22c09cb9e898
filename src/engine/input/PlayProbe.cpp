#include "engine/input/PlayProbe.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{

struct Entry
{
    std::uint64_t Id;
    PlayProbe::BoardReporter Reporter;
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

std::uint64_t PlayProbe::AddBoardReporter(BoardReporter reporter)
{
    if (!reporter) return 0;
    const std::uint64_t id = ++S().LastId;
    S().Entries.push_back({id, std::move(reporter)});
    return id;
}

void PlayProbe::Remove(std::uint64_t id)
{
    auto& entries = S().Entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; }),
                  entries.end());
}

std::optional<PlayBoard> PlayProbe::BoardInPlay()
{
    // A copy: a reporter may add or remove entries while it runs.
    const std::vector<Entry> entries = S().Entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (auto board = it->Reporter()) return board;
    return std::nullopt;
}

} // namespace engine
