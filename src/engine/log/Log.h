#pragma once
// The engine's log: information, warning and error messages, plain text (the shell's messages
// are Chinese; everything is UTF-8).
//
// Every message goes to stderr (unless silenced), to every log file held open by a LogFile (each
// runtime holds the one in its persistent data folder), and to every live LogCapture (tests
// read those). The log is process-wide and safe to call from any thread: the level-pack writer
// logs from its own. A file is started afresh at each run and stops growing at MaxFileBytes.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

/// "info", "warning" or "error".
std::string_view ToString(LogLevel level);

class Log
{
public:
    static constexpr std::size_t MaxFileBytes = 8u * 1024u * 1024u;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Stderr output on or off (on by default). Tests and tools switch it off to keep their
    /// own output readable; captures still see every message.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

} // namespace engine
