#pragma once

// Small pieces the level tool's commands share: reading a pack with the
// error line, a usage error, and whole numbers from option text.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/LevelPack.h"

namespace Tools
{

// Writes "error: WHAT (run 'quorlet-levels help' for usage)" and returns the usage status.
int UsageError(std::ostream& err, const std::string& what);

// The pack at `path`, or nothing after writing "error: PATH: REASON".
std::optional<Core::Game::LevelPack> ReadPackOrSay(const std::string& path, std::ostream& err);

// Plain decimal digits (no sign, no spaces) that fit the type; nothing otherwise.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
std::optional<std::int32_t> ParseCount(std::string_view text);

} // namespace Tools
