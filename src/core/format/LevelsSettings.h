#pragma once

#include <functional>
#include <string>

namespace Core::Game
{

class ILevelsHost;

// What the level store is given at start-up. The game fills it from the engine's services;
// tests give a temporary folder and a recording host.
struct LevelsSettings
{
    // The application's persistent data folder; the saved copy and its temporary file live here.
    std::string PersistentDataPath;

    // Shipped text resources, analytics and warnings. Not owned; must outlive the store.
    ILevelsHost* Host = nullptr;

    // Another game holds the data folder: the saved copy is read but never written, moved aside
    // or cleaned up after, and saves are left out (the game says so once, elsewhere).
    bool ReadOnly = false;

    // Write saves on the calling thread instead of the background writer. Always on in the
    // browser build, which has no threads.
    bool SynchronousSave = false;

    // Called after every write of a saved copy, with the file's path and whether the write
    // succeeded; the browser build syncs its persistent storage here. Runs on the thread that
    // wrote: the background writer, or the caller's thread in synchronous mode.
    std::function<void(const std::string& path, bool ok)> AfterWrite;
};

} // namespace Core::Game
