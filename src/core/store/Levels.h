#pragma once

// The game's single store of levels and progress.
//
// It holds two packs: the shipped pack as it came with the game (never changed), and the
// player's current pack with progress, kept in SavedLevels.yaml in the persistent data folder
// and written back after every change. It builds boards for level numbers, takes a level back
// after every move, records wins, best scores and unlocked levels, and counts free restarts.
//
// Start-up reconciles the two packs: levels that the shipped pack has and the saved copy lacks
// (a game update added them) are appended from the shipped pack, and a current or highest
// unlocked level outside the pack is brought into range. A saved copy may hold more levels than
// the shipped pack; those keep working from their saved records.
//
// All calls come from the main thread. The only other thread is the background writer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/format/LevelsSettings.h"
#include "core/game/GameBoard.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"

namespace Core::Game
{

class Levels
{
public:
    Levels() = delete;

    // Resource path of the shipped pack.
    static constexpr const char* BeginnerLevels = "Levels/BeginnerLevels";
    // The free restarts a rewarded advertisement restores.
    static constexpr std::int32_t MaxAdCount = 2;
    // Analytics event names: "clicklv" followed by the won level's number, and the reset of the
    // free restarts.
    static constexpr const char* CLICKLV = "clicklv";
    static constexpr const char* ADRESETEVENT = "adsreset0";

    // Starts the store afresh: reads the shipped pack and the saved copy (creating the saved
    // copy on first start). Finishes the writes of an earlier start first. Returns false, with
    // the store empty, when the shipped pack cannot be read; the reason is in InitError().
    static bool Init(const LevelsSettings& settings);

    // Init cut into steps, so that a long pack never holds up a frame: Begin starts the store
    // afresh with nothing read yet, and each Load reads up to `levels` more levels of one of the
    // two packs. The Load that ends the reading returns true; IsInitialized and InitError then
    // say what Init would have returned. Until then the store is empty and saves nothing.
    static void Begin(const LevelsSettings& settings);
    static bool Load(int levels);
    static bool IsLoading();

    // Waits for the pending and running writes and forgets both packs.
    static void Shutdown();

    static bool IsInitialized();
    static const std::string& InitError();

    // Persistent data folder + "/SavedLevels.yaml".
    static const std::string& SavedLevels();
    static const LevelPack& OriginalLevels();
    // The player's pack. References into its level list are good until the next save.
    static const LevelPack& CurrentLevels();

    // A fresh board of level `levelNum`: from the saved progress, or, when `restart` is true,
    // laid out as shipped with the shipped move count but the saved best score, win count and
    // play time. Nothing when the number is out of range, that pack has no such level, or the
    // record does not build.
    static std::unique_ptr<GameBoard> BuildLevel(int levelNum, bool restart);

    // Whether level `levelNum` can be restarted: the shipped pack has a layout for it. A level
    // that only the saved copy holds (it came from a longer pack) has no start to go back to:
    // its record holds the arcs where the player left them.
    static bool CanRestart(int levelNum);

    // Stores a level after a move (`win` telling whether it won) or when it is left. A record
    // without nodes (no board was built) is refused with a warning: it never replaces a level.
    static void SaveLevel(const Level& level, bool win);

    // Sets the free restarts left and saves; MaxAdCount also sends ADRESETEVENT.
    static void SaveAd(std::int32_t count);

    // Deletes the saved copy; the packs in memory are kept.
    static void RemoveData();

    static std::int32_t LevelCount();
    static std::int32_t CurrentLevelNum();
    static std::int32_t LockMaxLevel();
    static std::int32_t AdCount();
};

} // namespace Core::Game
