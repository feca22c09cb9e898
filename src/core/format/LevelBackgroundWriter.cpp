// Saves of the player's pack: the background writer (one thread at most, writing the newest
// snapshot of each path) and the environment that LevelParser::Configure sets.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "core/data/PrintableExcerpt.h"
#include "core/format/ILevelsHost.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

using LevelFormat::Settings;
using LevelFormat::Warn;

namespace
{

// A save waiting for or under way on the writer. The snapshot is a copy of the player's pack,
// which shares its level records with it and never changes (see LevelList); the text is made
// from it on the writer thread.
struct WriteJob
{
    LevelPack Snapshot;
    std::string Path;
    ILevelsHost* Host = nullptr;
    std::function<void(const LevelsSettings::WriteReport&)> AfterWrite;
    // The level saves this job carries (a newer snapshot of a waiting path takes the older
    // one's place and its count) and the newest one's level.
    int Merged = 0;
    int Level = -1;
};

void RunJob(const WriteJob& job)
{
    const auto error = LevelFormat::WriteSnapshot(job.Snapshot, job.Path);
    try
    {
        if (error && job.Host != nullptr)
            job.Host->LogWarning(Data::PrintableExcerpt("Level progress not saved: " + *error));
        if (job.AfterWrite) job.AfterWrite({job.Path, !error, job.Merged, job.Level});
    }
    catch (...)
    {
        // A failing hook must not end the writer (nor the process, on the writer thread).
    }
}

// One writer thread at most. It is started by the first save, writes the jobs in the order of
// their paths' first requests (a newer snapshot of a path waiting replaces the older one), then
// waits for the next save rather than ending, so a save in play only wakes it; Finish lets it
// end once everything asked for is on disk.
class Writer
{
public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { Finish(); }

    // Hands the job to the writer thread, or keeps it pending when a write is running.
    void Save(WriteJob job)
    {
        std::unique_lock lock(_mutex);
        bool merged = false;
        for (auto& pending : _pending)
        {
            if (pending.Path == job.Path)
            {
                if (job.Level < 0) job.Level = pending.Level;
                job.Merged += pending.Merged;
                pending = std::move(job);
                merged = true;
                break;
            }
        }
        if (!merged) _pending.push_back(std::move(job));
        if (_alive)
        {
            _wake.notify_one();
            return;
        }
        // The previous thread has left its loop; joining it is immediate.
        if (_thread.joinable())
        {
            lock.unlock();
            _thread.join();
            lock.lock();
        }
        _alive = true;
        try
        {
            _thread = std::thread([this] { Loop(); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: write here and now rather than lose the save.
            _alive = false;
            std::vector<WriteJob> jobs = std::move(_pending);
            _pending.clear();
            lock.unlock();
            for (const auto& each : jobs)
                RunJob(each);
        }
    }

    // Waits until every job handed over is written, then ends the writer thread.
    void Finish()
    {
        {
            std::unique_lock lock(_mutex);
            _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
            _stop = true;
            _wake.notify_one();
        }
        if (_thread.joinable()) _thread.join();
        std::lock_guard lock(_mutex);
        _stop = false;
    }

    // A write under way or waiting.
    bool Running()
    {
        std::lock_guard lock(_mutex);
        return _busy || !_pending.empty();
    }

    // Paths whose saved copy must not be replaced this session (an unreadable copy that could
    // not be moved aside).
    void Protect(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        _protected.insert(path);
    }
    bool IsProtected(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        return _protected.count(path) != 0;
    }
    void ClearProtected()
    {
        std::lock_guard lock(_mutex);
        _protected.clear();
    }

private:
    void Loop()
    {
#if defined(__linux__)
        // A batch thread does not preempt the thread that woke it: on a machine with one free
        // core the game's frame goes on, and the write runs when the frame is done with the core.
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
        std::unique_lock lock(_mutex);
        for (;;)
        {
            _wake.wait(lock, [this] { return _stop || !_pending.empty(); });
            if (_pending.empty())
            {
                _alive = false;
                return;
            }
            WriteJob job = std::move(_pending.front());
            _pending.erase(_pending.begin());
            _busy = true;
            lock.unlock();
            RunJob(job);
            // The snapshot's levels are let go here, off the main thread.
            job = WriteJob{};
            lock.lock();
            _busy = false;
            if (_pending.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake; // a job is pending, or the thread is to end
    std::condition_variable _idle; // nothing pending or being written
    std::thread _thread;
    bool _alive = false; // the thread is in its loop
    bool _busy = false;  // it is writing a job
    bool _stop = false;  // Finish asks it to end once nothing is pending
    std::vector<WriteJob> _pending;
    std::set<std::string> _protected;
};

Writer& TheWriter()
{
    static Writer writer;
    return writer;
}

bool SynchronousSaves()
{
#if defined(__EMSCRIPTEN__)
    return true; // the browser build has no threads
#else
    return Settings().SynchronousSave;
#endif
}

} // namespace

LevelsSettings& LevelFormat::Settings()
{
    static LevelsSettings settings;
    return settings;
}

void LevelFormat::Warn(const std::string& message)
{
    // Messages carry paths and texts from files: control bytes and invalid UTF-8 are escaped,
    // and a line is cut at a few kilobytes with a note.
    if (Settings().Host != nullptr) Settings().Host->LogWarning(Data::PrintableExcerpt(message));
}

void LevelFormat::NotifyWritten(const LevelsSettings::WriteReport& report)
{
    try
    {
        if (Settings().AfterWrite) Settings().AfterWrite(report);
    }
    catch (...)
    {
    }
}

void LevelFormat::ProtectSavedCopy(const std::string& path)
{
    TheWriter().Protect(path);
}

void LevelParser::SerializeLevelPack(const LevelPack& levelPack, const std::string& filePath)
{
    LevelFormat::SerializeLevelPack(levelPack, filePath, std::nullopt);
}

void LevelFormat::SerializeLevelPack(const LevelPack& levelPack, const std::string& filePath,
                                     std::optional<std::int32_t> level)
{
    // Another game holds the data folder; the game said once that it does not save.
    if (Settings().ReadOnly) return;
    if (TheWriter().IsProtected(filePath))
    {
        Warn("Level progress not saved: " + filePath + " could not be read at start and is kept as it is");
        return;
    }
    WriteJob job;
    try
    {
        // Copies the pack's few fields and one pointer per chunk of levels; the records and
        // their lists are shared, not copied.
        job.Snapshot = levelPack;
    }
    catch (const std::exception& e)
    {
        Warn(std::string("Level progress not saved: ") + e.what());
        return;
    }
    job.Path = filePath;
    job.Host = Settings().Host;
    job.AfterWrite = Settings().AfterWrite;
    if (level)
    {
        job.Merged = 1;
        job.Level = *level;
    }
    if (SynchronousSaves())
    {
        RunJob(job);
        return;
    }
    TheWriter().Save(std::move(job));
}

// ---- Environment --------------------------------------------------------------------------------

void LevelParser::Configure(const LevelsSettings& settings)
{
    TheWriter().Finish();
    TheWriter().ClearProtected();
    Settings() = settings;
}

void LevelParser::FinishWrites()
{
    TheWriter().Finish();
}

bool LevelParser::IsWriting()
{
    return TheWriter().Running();
}

} // namespace Core::Game
