/*
 * Opens, shares and closes the files that log messages are also written to. The constructor looks
 * its path up in the shared list of sinks and either joins a match or opens a new file; the
 * destructor gives the hold back. Both hold the log state's mutex, so the list and the holder
 * counts change together.
 */
#include "engine/log/LogFile.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/SafeFile.h"
#include "engine/log/Log.h"
#include "engine/log/LogState.h"

namespace engine
{
namespace
{

// The same file reached by two spellings of its path is one file.
std::filesystem::path Key(const std::filesystem::path& path)
{
    // The file may not exist yet, which weakly_canonical accepts; if it fails, the key is the
    // absolute path, or else the path as given.
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
    if (ec)
    {
        key = std::filesystem::absolute(path, ec);
        if (ec) key = path;
    }
    return key.lexically_normal();
}

} // namespace

LogFile::LogFile(const std::filesystem::path& path, bool report)
{
    const std::filesystem::path key = Key(path);
    auto opened = Base::Result<std::FILE*>::Fail("not opened");
    {
        LogState& s = LogState::Get();
        std::lock_guard lock(s.mutex);
        const auto it = std::find_if(s.files.begin(), s.files.end(),
                                     [&](const std::unique_ptr<LogFileSink>& f) { return f->key == key; });
        if (it != s.files.end())
        {
            ++(*it)->holders;
            _sink = it->get();
            return;
        }
        // Never through a link planted in the log's place: that would write the log over
        // whatever it points to.
        opened = Base::SafeFile::OpenForWriting(path.string());
        if (opened)
        {
            auto sink = std::make_unique<LogFileSink>();
            sink->key = key;
            sink->stream = *opened;
            sink->holders = 1;
            _sink = sink.get();
            s.files.push_back(std::move(sink));
            return;
        }
    }
    // Reported only after the lock's block has ended, since std::mutex must not be locked twice by
    // one thread.
    _problem = "Cannot open the log file, logging goes on without it: " + opened.Error();
    if (report) Log::Error(_problem);
}

LogFile::~LogFile()
{
    if (_sink == nullptr) return;
    LogState& s = LogState::Get();
    std::lock_guard lock(s.mutex);
    // With two holders, the first to go leaves 1 and returns; the second reaches 0, closes the
    // stream and frees the sink.
    if (--_sink->holders > 0) return;
    std::fclose(_sink->stream);
    std::erase_if(s.files, [&](const std::unique_ptr<LogFileSink>& f) { return f.get() == _sink; });
}

} // namespace engine
