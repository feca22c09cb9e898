#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/records/Level.h"
#include "core/records/LevelList.h"
#include "core/records/LevelPackInfo.h"

namespace Core::Game
{

// The ordered list of levels with the player's place in it and the free restarts left.
//
// Copies share the level records (see LevelList): copying a pack, as every save does, costs
// the same whatever its levels hold, and a copy keeps the levels it was taken with.
class LevelPack
{
public:
    // Free restarts a fresh pack starts with (the number a rewarded advertisement restores).
    static constexpr std::int32_t DefaultAdCount = 2;

    // Empty, with DefaultAdCount free restarts.
    LevelPack();

    // From all values. Each level's Number is expected to be its index in `levels`.
    LevelPack(LevelPackInfo packInfo, std::int32_t currentLevelNum, std::vector<Level> levels,
              std::int32_t adCount, std::int32_t lockMaxLevel);

    LevelPackInfo& PackInfo() { return _packInfo; }
    const LevelPackInfo& PackInfo() const { return _packInfo; }

    // Number of the level the player was last on.
    std::int32_t CurrentLevelNum() const { return _currentLevelNum; }
    void SetCurrentLevelNum(std::int32_t value) { _currentLevelNum = value; }

    // The levels; a level's Number is its index here. A reference into the list is good until
    // the next SetLevel (which replaces the chunk of records around that entry) or the pack's
    // end: copy a level that must outlive a change.
    const LevelList& Levels() const { return _levels; }
    // Replaces entry `index`; false (nothing changed) when there is no such entry. Copies of
    // the pack taken before keep the old entry.
    bool SetLevel(std::size_t index, Level level);

    // Free level restarts left.
    std::int32_t AdCount() const { return _adCount; }
    void SetAdCount(std::int32_t value) { _adCount = value; }

    // Highest level number the player has unlocked.
    std::int32_t LockMaxLevel() const { return _lockMaxLevel; }
    void SetLockMaxLevel(std::int32_t value) { _lockMaxLevel = value; }

    friend bool operator==(const LevelPack&, const LevelPack&) = default;

private:
    LevelPackInfo _packInfo;
    std::int32_t _currentLevelNum = 0;
    LevelList _levels;
    std::int32_t _adCount = DefaultAdCount;
    std::int32_t _lockMaxLevel = 0;
};

} // namespace Core::Game
