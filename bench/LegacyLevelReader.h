#pragma once

// The yaml-cpp tree reader that the level reader replaced, for the benchmark's comparison.

#include <string>

#include "core/format/LevelParser.h"

namespace Bench
{

Base::Result<Core::Game::LevelPack> LegacyDeserializeLevelPack(const std::string& fileText);

} // namespace Bench
