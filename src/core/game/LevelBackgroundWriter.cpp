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

#include "core/data/PrintableText.h"
#include "core/game/ILevelsHost.h"
#include "core/game/LevelParser.h"
#include "core/game/LevelParserDetail.h"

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
    std::function<void(const std::string&, bool)> AfterWrite;
};

void RunJob(const WriteJob& job)
{
    const auto error = LevelFormat::WriteSnapshot(job.Snapshot, job.Path);
    try
    {
        if (error && job.Host != nullptr)
            job.Host->LogWarning(Data::PrintableText("Level progress not saved: " + *error));
        if (job.AfterWrite) job.AfterWrite(job.Path, !error);
    }
    catch (...)
    {
        // A failing hook must not end the writer (nor the process, on the writer thread).
    }
}

class Writer
{
public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { Finish(); }

    // Starts a write of the job, or keeps it pending when a write is running.
    void Save(WriteJob job)
    {
        std::unique_lock lock(_mutex);
        if (_running)
        {
            for (auto& pending : _pending)
            {
                if (pending.Path == job.Path)
                {
                    pending = std::move(job);
                    return;
                }
            }
            _pending.push_back(std::move(job));
            return;
        }
        // The previous thread has left its loop; joining it is immediate.
        if (_thread.joinable())
        {
            lock.unlock();
            _thread.join();
            lock.lock();
        }
        _running = true;
        auto first = std::make_shared<WriteJob>(std::move(job));
        try
        {
            _thread = std::thread([this, first] { Loop(std::move(*first)); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: write here and now rather than lose the save.
            _running = false;
            lock.unlock();
            RunJob(*first);
        }
    }

    void Finish()
    {
        {
            std::unique_lock lock(_mutex);
            _idle.wait(lock, [this] { return !_running; });
        }
        if (_thread.joinable()) _thread.join();
    }

    bool Running()
    {
        std::lock_guard lock(_mutex);
        return _running;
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
    void Loop(WriteJob job)
    {
        for (;;)
        {
            RunJob(job);
            std::lock_guard lock(_mutex);
            if (_pending.empty())
            {
                _running = false;
                _idle.notify_all();
                return;
            }
            job = std::move(_pending.front());
            _pending.erase(_pending.begin());
        }
    }

    std::mutex _mutex;
    std::condition_variable _idle;
    std::thread _thread;
    bool _running = false;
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
    // Messages carry paths and texts from files: control bytes and invalid UTF-8 are escaped.
    if (Settings().Host != nullptr) Settings().Host->LogWarning(Data::PrintableText(message));
}

void LevelFormat::NotifyWritten(const std::string& path, bool ok)
{
    try
    {
        if (Settings().AfterWrite) Settings().AfterWrite(path, ok);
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
