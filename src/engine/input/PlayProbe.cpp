/*
 * Keeps two process-wide lists of callbacks, one for boards and one for level lists, and answers a
 * question by asking the callbacks of that kind from newest to oldest until one returns a value.
 * Both lists draw ids from one counter, so an id names a single entry across the two and Remove
 * can simply try both.
 */
#include "engine/input/PlayProbe.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{

template <typename Reporter> struct Entry
{
    std::uint64_t Id;
    Reporter Report;
};

struct State
{
    std::vector<Entry<PlayProbe::BoardReporter>> Boards;
    std::vector<Entry<PlayProbe::ListReporter>> Lists;
    std::uint64_t LastId = 0;
};

State& S()
{
    // Built on first use, so a reporter can register even during static initialisation.
    static State state;
    return state;
}

template <typename Reporter> void Erase(std::vector<Entry<Reporter>>& entries, std::uint64_t id)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const auto& e) { return e.Id == id; }),
                  entries.end());
}

template <typename Reporter>
auto Ask(const std::vector<Entry<Reporter>>& all) -> decltype(std::declval<Reporter>()())
{
    // A copy: a reporter may add or remove entries while it runs.
    const std::vector<Entry<Reporter>> entries = all;
    // Walking the copy means that entries added or removed by a reporter count from the next
    // question on.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (auto answer = it->Report()) return answer;
    return std::nullopt;
}

} // namespace

std::uint64_t PlayProbe::AddBoardReporter(BoardReporter reporter)
{
    if (!reporter) return 0;
    // Incrementing first makes ids start at 1, leaving 0 free to mean "not added".
    const std::uint64_t id = ++S().LastId;
    S().Boards.push_back({id, std::move(reporter)});
    return id;
}

std::uint64_t PlayProbe::AddListReporter(ListReporter reporter)
{
    if (!reporter) return 0;
    const std::uint64_t id = ++S().LastId;
    S().Lists.push_back({id, std::move(reporter)});
    return id;
}

void PlayProbe::Remove(std::uint64_t id)
{
    Erase(S().Boards, id);
    Erase(S().Lists, id);
}

std::optional<PlayBoard> PlayProbe::BoardInPlay()
{
    return Ask(S().Boards);
}

std::optional<PlayList> PlayProbe::ListShown()
{
    return Ask(S().Lists);
}

} // namespace engine
