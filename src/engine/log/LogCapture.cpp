/*
 * Registers a capture in the shared log state for as long as it lives and answers queries on what
 * it gathered. Log::Write calls Add while it holds the log's mutex, and the queries take that same
 * mutex, so reading is safe while other threads log. A caller already holding the mutex must not
 * use the queries, since it is not recursive.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>
#include <mutex>

#include "engine/log/LogState.h"

namespace engine
{
namespace
{
LogState& State()
{
    return LogState::Get();
}
} // namespace

LogCapture::LogCapture(bool quiet) : _quiet(quiet), _previousStderr(true)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    _previousStderr = s.stderrEnabled;
    if (_quiet) s.stderrEnabled = false;
    s.captures.push_back(this);
}

LogCapture::~LogCapture()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
    // Nested quiet captures must end in reverse order: the inner one saved false and puts false
    // back, then the outer one restores the true it found.
    if (_quiet) s.stderrEnabled = _previousStderr;
}

void LogCapture::Add(LogLevel level, std::string_view message)
{
    // Called with the log's mutex held.
    if (_entries.size() >= MaxEntries) _entries.erase(_entries.begin());
    _entries.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const
{
    std::lock_guard lock(State().mutex);
    return _entries;
}

std::vector<LogEntry> LogCapture::Take()
{
    std::vector<LogEntry> taken;
    std::lock_guard lock(State().mutex);
    // Swapping under the lock hands over the whole list without copying any message.
    taken.swap(_entries);
    return taken;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e)
                       { return e.Level == level && e.Message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(std::string_view text) const
{
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.Message.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Level == level; }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(State().mutex);
    _entries.clear();
}

} // namespace engine
