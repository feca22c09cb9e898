/*
 * Assembles a pack from moved-in parts and swaps single levels in place, leaving their number
 * unchanged.
 */
#include "core/game/LevelPack.h"

#include <utility>

namespace Core::Game
{

LevelPack::LevelPack() = default;

LevelPack::LevelPack(LevelPackInfo packInfo, std::int32_t currentLevelNum, std::vector<Level> levels,
                     std::int32_t adCount, std::int32_t lockMaxLevel)
    : _packInfo(std::move(packInfo)), _currentLevelNum(currentLevelNum), _levels(std::move(levels)),
      _adCount(adCount), _lockMaxLevel(lockMaxLevel)
{
}

bool LevelPack::SetLevel(std::size_t index, Level level)
{
    // With three levels, index 3 returns false and changes nothing, so this cannot append.
    if (index >= _levels.size()) return false;
    _levels[index] = std::move(level);
    return true;
}

} // namespace Core::Game
