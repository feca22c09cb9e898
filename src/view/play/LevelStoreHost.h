#pragma once

// The level store wired into the running game. One LevelStoreHost lives on a scene object of the
// game scene; at creation it starts the store (Core::Game::Levels) on the engine's persistent
// data folder, so the player's copy is "<data>/SavedLevels.yaml", and gives it the engine's
// services: shipped text resources, analytics, and the log (safe from the writer thread). At its
// destruction it waits for the writes under way and stops the store. The store's analytics (a
// win's "clicklv" + level, the level record of a win that unlocks the next level, "adsreset0")
// go through the services' analytics wrapper (SdkManager's), or straight to the engine's
// analytics in a scene without the services.
//
// Saves go through SaveLevel. The writer reports each finished write itself, and the host puts
// it in the event log as
//   save  ok, file, level (the level of the newest save it carried), merged (how many saves that
//         write carried: a save made while a write runs waits, and a newer one replaces it)
// The writer thread only queues the report; the entries are written on the main thread at the
// end of the frame (and when the store is settled or stopped).
//
// While the packs are read in pieces, a scripted run's `wait-idle` waits for the reading to end.
// When a scripted run asks whether the game is at rest (`wait-idle`), the store finishes the
// writes under way and writes their entries first, so a wait-idle never ends with a save still
// being written. Settle() does the same (the headless runner calls it before it stops), and so
// does the application's flush (a pause, a stop: Application::AddFlushHook).

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "core/format/ILevelsHost.h"
#include "core/format/LevelsSettings.h"
#include "core/records/Level.h"
#include "engine/scene/Component.h"

namespace View::Game
{

class LevelStoreHost : public engine::Component, public Core::Game::ILevelsHost
{
public:
    // Stores a level after a move (`win` telling whether it won) or when it is left.
    void SaveLevel(const Core::Game::Level& level, bool win);

    // Set before the host awakes (in a creation batch): the packs are read a few levels at a
    // time by ContinueLoading, so that a long pack never holds up a frame. Otherwise they are
    // read at once when the host awakes.
    bool LoadInPieces = false;

    // True when the store started (the shipped pack could be read).
    bool Ready() const { return _ready; }
    // True until the packs have been read (only when loading in pieces).
    bool Loading() const { return _loading; }
    // Reads up to `levels` more levels; true once the packs have been read (Ready then says
    // whether the store started).
    bool ContinueLoading(int levels);

    // Waits for the running and pending writes and writes their event-log entries.
    void Settle();

    // ILevelsHost
    std::optional<std::string> ReadTextResource(const std::string& path) override;
    void FinishLevel(int levelNumber) override;
    void CustomEvent(const std::string& name) override;
    void LogWarning(const std::string& message) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Finished = Core::Game::LevelsSettings::WriteReport;

    // Writer thread (or the main thread in synchronous mode).
    void OnWritten(const Finished& report);
    // Main thread.
    void Drain();
    const char* BusyReason();

    void Loaded();

    bool _ready = false;
    bool _loading = false;
    std::uint64_t _frameHook = 0;
    std::uint64_t _idleCheck = 0;
    std::uint64_t _settleHook = 0;
    std::uint64_t _flushHook = 0;

    // The writer's reports, queued by the writer thread.
    std::mutex _mutex;
    std::deque<Finished> _finished;
    // Main thread: the entries being written out, swapped with _finished so that neither
    // queue's storage is made anew in every frame.
    std::deque<Finished> _draining;
};

} // namespace View::Game
