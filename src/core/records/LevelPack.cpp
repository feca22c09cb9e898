/*
 * Builds a pack from its values and passes level replacement on to the level list.
 */
#include "core/records/LevelPack.h"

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
    // The list checks the bounds: with 40 levels, index 40 gives false.
    return _levels.Set(index, std::move(level));
}

} // namespace Core::Game
