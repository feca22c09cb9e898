#pragma once
// The log's shared state (sinks and their lock), used by Log, LogCapture and LogFile only.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace engine
{

class LogCapture;

// One open log file and how many LogFile objects hold it.
struct LogFileSink
{
    std::filesystem::path key;   // the normalised path, to find it again
    std::FILE* stream = nullptr; // closed by LogFile when its last holder goes
    std::size_t bytes = 0;
    bool full = false;
    int holders = 0;
};

struct LogState
{
    std::mutex mutex;
    bool stderrEnabled = true;
    bool verbose = false; // quiet lines on stderr too
    std::vector<std::unique_ptr<LogFileSink>> files;
    std::vector<LogCapture*> captures;

    static LogState& Get();
};

} // namespace engine
