#pragma once
// The engine's log: information, warning and error messages, plain text (the shell's messages
// are Chinese; everything is UTF-8).
//
// Every message goes to stderr (unless silenced), to every log file held open by a LogFile (each
// runtime holds the one in its persistent data folder), and to every live LogCapture (tests
// read those). The log is process-wide and safe to call from any thread: the level-pack writer
// logs from its own. A file is started afresh at each run and stops growing at MaxFileBytes.
//
// Every message is written as one safe line: control bytes and invalid UTF-8 (a preference
// key, a table name or a path read from a file) are escaped as \x1B, \n and so on, so nothing
// in a file can act on the terminal or forge a line, and a message longer than MaxLineBytes is
// cut there with a note of its full length.
//
// The services' step-by-step lines (the stand-in ad and compliance kits' progress) go through
// QuietLog: the log file and the captures get them at their level like any other message, the
// terminal (and the browser's console, which shows stderr) only when verbose output is on.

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
    // The longest line written, in bytes after escaping; the rest of a longer one is left out.
    static constexpr std::size_t MaxLineBytes = 4096;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);
    /// A message that reaches stderr only when verbose output is on (see QuietLog).
    static void WriteQuiet(LogLevel level, std::string_view message);

    /// Stderr output on or off (on by default). Tests and tools switch it off to keep their
    /// own output readable; captures still see every message.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();

    /// Quiet lines on stderr too (off by default; the game's --verbose).
    static void SetVerbose(bool verbose);
    static bool Verbose();

    /// The line a message is written as: escaped and cut (see above).
    static std::string Line(std::string_view message);

private:
    static void Write(LogLevel level, std::string_view message, bool quiet);
};

// The services' progress lines, in the log at their level, on the terminal only when verbose.
class QuietLog
{
public:
    static void Info(std::string_view message) { Log::WriteQuiet(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Log::WriteQuiet(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Log::WriteQuiet(LogLevel::Error, message); }
};

} // namespace engine
