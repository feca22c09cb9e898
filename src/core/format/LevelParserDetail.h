#pragma once

// What the level-format files share among themselves (not part of LevelParser's interface): the
// "line L: what" error form, the environment set by LevelParser::Configure, the resource loader
// and the one function every save of a pack runs.
//
// The format's code is split by job:
//   LevelReader.cpp           YAML text to the serialised forms and records (libyaml events)
//   LevelNumbers.cpp          the integers and reals of the text
//   LevelSerForms.cpp         serialised forms to and from Level and LevelPack
//   LevelWriter.cpp           serialised forms to YAML text, the write through a temporary file
//   LevelBackgroundWriter.cpp the writer thread, the environment (Configure)
//   LevelRecovery.cpp         the player's saved copy: first start, damaged copy set aside

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelsSettings.h"

namespace Core::Game::LevelFormat
{

// A level record costs this many values on top of its contents (see LevelParser::MaxValues);
// the reader counts it and the writer counts it the same way.
constexpr std::size_t LevelWeight = 16;
// A point ([x, y], a node or an arc's parent) costs this many values on top of its numbers: it
// is read as a list of its own, far larger than its two numbers.
constexpr std::size_t PointWeight = 6;

// An integer in decimal digits with an optional sign, or none when the text is not one or does
// not fit 64 bits.
std::optional<std::int64_t> ParseInteger(std::string_view digits);

// A real in decimal notation, or YAML's .inf / .nan spellings; none for any other text.
std::optional<double> ParseReal(std::string_view text);

// "line L: what", with L at least 1.
std::string LineText(int line, const std::string& what);

// The settings last given to LevelParser::Configure.
LevelsSettings& Settings();

// Logs a warning through the configured host, if any.
void Warn(const std::string& message);

// Calls the configured after-write hook; a throwing hook is ignored.
void NotifyWritten(const LevelsSettings::WriteReport& report);

// LevelParser::SerializeLevelPack for a save made by storing `level` (none: a save of the pack
// alone), so that the write's report names the level.
void SerializeLevelPack(const LevelPack& levelPack, const std::string& filePath,
                        std::optional<std::int32_t> level);

// Marks a saved copy that must not be replaced this session (it holds an unreadable copy that
// could not be moved aside).
void ProtectSavedCopy(const std::string& path);

// The text of the shipped resource at `filePath`, loaded through the configured host, or why
// there is none.
Base::Result<std::string> LoadResource(const std::string& filePath);

// The record of a serialised level, taking its texts and lists over.
Base::Result<Level> ToLevel(LevelParser::LevelSer&& levelSer, int number);

// The pack of serialised pack fields and levels already converted; fails only when the pack
// had no 'levels' list.
Base::Result<LevelPack> ToLevelPack(LevelParser::LevelPackSer&& levelPackSer, std::vector<Level>&& levels);

// Writes the snapshot to `path` through its temporary file, or says why not; a pack whose text
// the reader would refuse is not written at all. The text is made here, on the thread that
// writes.
Base::Failure WriteSnapshot(const LevelPack& snapshot, const std::string& path);

} // namespace Core::Game::LevelFormat
