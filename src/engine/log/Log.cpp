#include "engine/log/Log.h"

#include <cstdio>

#include "engine/log/LogCapture.h"
#include "engine/log/LogState.h"

namespace engine
{

LogState& LogState::Get()
{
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

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled)
    {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                     ToString(level).data(), static_cast<int>(message.size()), message.data());
    }
    for (const auto& f : s.files)
    {
        if (f->full) continue;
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
