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

    // What one write of a saved copy did: the file, whether it succeeded, how many level saves
    // it carried (a save made while a write runs waits, and a newer one replaces it; 0 for the
    // store's first copy of the shipped pack and for a save of the restart count alone) and the
    // level of the newest of them (-1 when there was none).
    struct WriteReport
    {
        std::string File;
        bool Ok = false;
        int Merged = 0;
        int Level = -1;
    };

    // Called after every write of a saved copy with its report. Runs on the thread that wrote:
    // the background writer, or the caller's thread in synchronous mode.
    std::function<void(const WriteReport& report)> AfterWrite;
};

} // namespace Core::Game
