#pragma once
// The game's persistent data folder in the browser.
//
// The folder lives in the in-memory file system and is backed by the browser's IndexedDB
// (IDBFS). At start the stored copy is loaded into it asynchronously; the game must not read
// its saved files before `Ready()`. Writes by the game are plain, synchronous file writes.
// After each frame `AfterFrame` looks at the folder (a few small files in memory, so the look
// is cheap) and, when anything was written, renamed or removed, copies the folder to
// IndexedDB. Services that write ask for a copy at once with `RequestSync` (the engine's file
// writer does after every write); the look after each frame catches any other write. Copies
// never overlap: a write during a copy is copied as soon as that one finishes, so when no copy
// is running everything written so far is stored.

#include <cstdint>
#include <string>

namespace platform::web
{

class WebStorage
{
public:
    enum class State : std::uint8_t
    {
        Idle,
        Loading,
        Ready,
        Failed
    };

    // Most files and folder levels looked at when checking for changes.
    static constexpr int MaxEntries = 4096;
    static constexpr int MaxDepth = 8;
    // Wait after a failed copy before the next try.
    static constexpr double RetryDelayMs = 2000;

    static WebStorage& Instance();

    // Mounts IndexedDB storage on `path` (created when missing) and starts loading it.
    void Mount(const std::string& path);
    const std::string& Path() const { return _path; }
    State GetState() const { return _state; }
    // True once the stored copy is loaded, or when loading failed (the game then runs with a
    // folder that lasts only as long as the page).
    bool Ready() const { return _state == State::Ready || _state == State::Failed; }
    const std::string& Error() const { return _error; }

    // Copies the folder to IndexedDB when it changed since the last copy.
    void AfterFrame();
    // Copies the folder to IndexedDB now (or right after the copy that is running).
    void RequestSync();

    std::uint64_t SyncsStarted() const { return _started; }
    std::uint64_t SyncsFinished() const { return _finished; }
    std::uint64_t SyncErrors() const { return _errors; }
    bool Syncing() const { return _started != _finished; }
    // A write was reported during the running copy; another copy follows it.
    bool Pending() const { return _pending; }

    // Called from JavaScript when IndexedDB finished a load or a copy.
    void OnLoaded(bool ok, const char* message);
    void OnSynced(bool ok);

private:
    WebStorage() = default;
    std::uint64_t Fingerprint() const;
    // Starts a copy of the folder whose fingerprint is `fingerprint` (no copy may be running).
    void StartSync(std::uint64_t fingerprint);

    std::string _path;
    std::string _error;
    State _state = State::Idle;
    std::uint64_t _lastFingerprint = 0;
    std::uint64_t _started = 0;
    std::uint64_t _finished = 0;
    std::uint64_t _errors = 0;
    double _retryAtMs = 0;
    bool _pending = false; // a write was reported while a copy was running
};

} // namespace platform::web
