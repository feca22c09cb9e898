/*
 * Turns each message into one bounded, printable line and hands it to stderr, the open log files
 * and the live captures. Public writes meet in the private three-argument Write, which escapes or
 * cuts the text first and then delivers it under the mutex of the one LogState. The switches for
 * stderr and verbose output take that same mutex, so they can change while other threads log.
 */
#include "engine/log/Log.h"

#include <cstdio>

#include "base/Utf8.h"

#include "engine/log/LogCapture.h"
#include "engine/log/LogState.h"

namespace engine
{

LogState& LogState::Get()
{
    // Built on the first call, with thread-safe initialisation, so logging works even from another
    // static's constructor.
    static LogState state;
    return state;
}

namespace
{
LogState& State()
{
    return LogState::Get();
}
} // namespace

std::string_view ToString(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::string Log::Line(std::string_view message)
{
    std::string line;
    if (message.size() <= MaxLineBytes && Base::Utf8::IsPrintable(message)) return line.assign(message);
    if (Base::Utf8::AppendPrintable(line, message, MaxLineBytes) == message.size()) return line;
    // Too long: cut short enough that the note fits within the limit too.
    constexpr std::size_t NoteRoom = 64;
    // The failed attempt left its partial text here. The note's fixed words take 35 bytes and a
    // 64-bit length at most 20 digits, so 55 of the 64 reserved.
    line.clear();
    Base::Utf8::AppendPrintable(line, message, MaxLineBytes - NoteRoom);
    line.append(" [cut: the message was ").append(std::to_string(message.size())).append(" bytes long]");
    return line;
}

void Log::Write(LogLevel level, std::string_view message)
{
    Write(level, message, false);
}

void Log::WriteQuiet(LogLevel level, std::string_view message)
{
    Write(level, message, true);
}

void Log::Write(LogLevel level, std::string_view message, bool quiet)
{
    // Most messages are short and plain: they are written as they are, without a copy.
    std::string escaped;
    if (message.size() > MaxLineBytes || !Base::Utf8::IsPrintable(message))
    {
        escaped = Line(message);
        // The view now points into escaped, which therefore has to outlive every use below.
        message = escaped;
    }
    LogState& s = State();
    // Held until the captures are served, so lines from different threads never mix and each
    // destination gets them in the same order.
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled && (!quiet || s.verbose))
    {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                     ToString(level).data(), static_cast<int>(message.size()), message.data());
    }
    for (const auto& f : s.files)
    {
        if (f->full) continue;
        // The 4 counts the brackets, space and newline: "hi" at info is 2 + 4 + 4 = 10 bytes.
        const std::size_t size = message.size() + ToString(level).size() + 4;
        if (f->bytes + size > MaxFileBytes)
        {
            std::fputs("[warning] log file limit reached; further messages are not written\n", f->stream);
            f->full = true;
        }
        else
        {
            std::fprintf(f->stream, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                         ToString(level).data(), static_cast<int>(message.size()), message.data());
            f->bytes += size;
        }
        std::fflush(f->stream);
    }
    for (LogCapture* capture : s.captures)
        capture->Add(level, message);
}

void Log::SetVerbose(bool verbose)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool Log::Verbose()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.verbose;
}

void Log::SetStderrEnabled(bool enabled)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

bool Log::StderrEnabled()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.stderrEnabled;
}

} // namespace engine
