#pragma once

#include <filesystem>
#include <string>

namespace engine
{

// One game at a time on a persistent data folder. The game that takes the folder first holds an
// advisory lock on "data-folder.lock" in it for as long as it runs; a second game started on the
// same folder finds it held, plays on without writing anything there (no saved levels, no
// preferences, no log, no analytics) and says so once. The lock goes with the process, so a
// game that crashes or is killed frees the folder at once.
//
// A folder that cannot be locked at all (the lock file cannot be made, a file system without
// locks) is used as before, with a warning: only another game on it would not be noticed. In
// the browser there is one game per page and the lock is always held.
class DataFolderLock
{
public:
    static constexpr const char* FileName = "data-folder.lock";

    enum class State
    {
        Held,     // this game holds the folder
        InUse,    // another game holds it: nothing is written there
        Unlocked, // the folder cannot be locked; it is used without a lock
    };

    // Takes the folder if no other game holds it; never waits.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return _state; }
    // Whether this game may write in the folder (held, or usable without a lock).
    bool MayWrite() const { return _state != State::InUse; }
    // Why the folder could not be locked (State::Unlocked); empty otherwise.
    const std::string& Problem() const { return _problem; }

private:
    // The lock file (unused where the platform has no file locks, as in the browser).
    [[maybe_unused]] int _fd = -1;
    State _state = State::Held;
    std::string _problem;
};

} // namespace engine
