#pragma once
// One holder of a log file. While a LogFile lives, every log message is also written to its
// file; the file stops when the last holder of that path goes. Each runtime holds the log file
// of its own data folder, so with two runtimes in one process (tests, tools) neither one's end
// closes the other's file. Holders of the same path share one open file: the first starts it
// afresh (truncating it), the later ones join it.
//
//   engine::LogFile file(dataDir / "quorlet.log");   // logging goes there until it is destroyed

#include <filesystem>
#include <string>

namespace engine
{

struct LogFileSink;

class LogFile
{
public:
    /// Starts (or joins) the log file at `path`. When it cannot be opened (a symbolic link or
    /// anything but a plain file in its place is refused), the reason is logged to the other
    /// sinks and the holder stays closed; logging goes on without the file. With `report` false
    /// the reason is only kept (Problem), for a caller that logs it once its own sinks are up.
    explicit LogFile(const std::filesystem::path& path, bool report = true);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return _sink != nullptr; }
    /// Why the file could not be opened; empty when it is open.
    const std::string& Problem() const { return _problem; }

private:
    LogFileSink* _sink = nullptr;
    std::string _problem;
};

} // namespace engine
