#pragma once
// Records every log message written while it lives, so tests can check what the game logged.
// Captures nest; each sees everything written during its lifetime. A capture keeps at most
// MaxEntries messages (the oldest are dropped), so a runaway loop cannot exhaust memory.
//
//   engine::LogCapture log;                 // quiet: stderr is muted while it lives
//   ...
//   EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside of bounds"));

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine
{

struct LogEntry
{
    LogLevel Level = LogLevel::Info;
    std::string Message;
};

class LogCapture
{
public:
    static constexpr std::size_t MaxEntries = 10000;

    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the messages so far, oldest first.
    std::vector<LogEntry> Entries() const;
    /// The messages so far, oldest first, leaving the capture empty in the same step: a message
    /// written meanwhile by another thread is either in the result or stays for the next call.
    std::vector<LogEntry> Take();
    /// True when a message of `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    /// True when any message contains `text`.
    bool Contains(std::string_view text) const;
    /// Number of messages of `level`.
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view message);

    bool _quiet;
    bool _previousStderr;
    std::vector<LogEntry> _entries;
};

} // namespace engine
