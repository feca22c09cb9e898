// Writing a level pack: the serialised forms to YAML text, and the write of a file through the
// temporary file beside it.

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>

#include <yaml-cpp/yaml.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/SafeFile.h"
#include "core/data/DirectionExtensions.h"
#include "core/data/RealText.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

using Base::SafeFile;

using Data::Direction;
using Data::DirectionExtensions;

namespace
{

std::string FormatReal(double value)
{
    if (std::isnan(value)) return ".nan";
    if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
    return Data::ShortestRealText(value);
}

void EmitPoint(YAML::Emitter& out, const std::vector<std::int32_t>& numbers)
{
    out << YAML::Flow << YAML::BeginSeq;
    for (const std::int32_t n : numbers)
        out << n;
    out << YAML::EndSeq;
}

// Whether the text holds a character that the emitter writes as it is but that YAML does not
// allow in a file: DEL (U+007F) and the non-characters U+FFFE and U+FFFF.
bool NeedsEscapes(const std::string& text)
{
    return text.find('\x7f') != std::string::npos || text.find("\xef\xbf\xbe") != std::string::npos ||
           text.find("\xef\xbf\xbf") != std::string::npos;
}

void EmitText(YAML::Emitter& out, const char* key, const std::optional<std::string>& text)
{
    if (!text || text->empty()) return;
    out << YAML::Key << key << YAML::Value;
    // Such a text is written with every character past ASCII escaped, so the file stays
    // readable; other texts keep their characters (Chinese included) as they are.
    if (NeedsEscapes(*text)) out << YAML::EscapeNonAscii;
    out << YAML::DoubleQuoted << *text;
}

void EmitInt(YAML::Emitter& out, const char* key, std::int64_t value)
{
    if (value != 0) out << YAML::Key << key << YAML::Value << static_cast<long long>(value);
}

void EmitDirection(YAML::Emitter& out, const char* key, Direction direction)
{
    if (direction != Direction::None)
        out << YAML::Key << key << YAML::Value << std::string(DirectionExtensions::ToString(direction));
}

void EmitPointDirs(YAML::Emitter& out, const char* key,
                   const std::optional<std::vector<LevelParser::PointDirSer>>& list)
{
    if (!list) return;
    out << YAML::Key << key << YAML::Value;
    if (list->empty())
    {
        out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
        return;
    }
    out << YAML::BeginSeq;
    for (const auto& item : *list)
    {
        out << YAML::Flow << YAML::BeginMap;
        if (item.Parent)
        {
            out << YAML::Key << "parent" << YAML::Value;
            EmitPoint(out, *item.Parent);
        }
        EmitDirection(out, "direction", item.Direction);
        out << YAML::EndMap;
    }
    out << YAML::EndSeq;
}

void EmitLevel(YAML::Emitter& out, const LevelParser::LevelSer& level)
{
    out << YAML::BeginMap;
    EmitText(out, "name", level.Name);
    EmitText(out, "description", level.Description);
    EmitInt(out, "moves", level.Moves);
    EmitInt(out, "movesBestScore", level.MovesBestScore);
    if (level.TimeElapsed != 0.0 || std::isnan(level.TimeElapsed))
        out << YAML::Key << "timeElapsed" << YAML::Value << FormatReal(level.TimeElapsed);
    EmitInt(out, "winCount", level.WinCount);
    if (level.Nodes)
    {
        out << YAML::Key << "nodes" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (const auto& node : *level.Nodes)
            EmitPoint(out, node);
        out << YAML::EndSeq;
    }
    EmitPointDirs(out, "arcs", level.Arcs);
    if (level.StartNode)
    {
        out << YAML::Key << "startNode" << YAML::Value;
        EmitPoint(out, *level.StartNode);
    }
    if (level.FinalNode)
    {
        out << YAML::Key << "finalNode" << YAML::Value;
        EmitPoint(out, *level.FinalNode);
    }
    EmitDirection(out, "startPull", level.StartPull);
    EmitPointDirs(out, "tutorial", level.Tutorial);
    out << YAML::EndMap;
}

// A new, empty file beside `filePath` whose name no other file has (".NAME.tmp-XXXXXX"), so
// that a write to any path never touches a file that happens to be there; nothing and the
// reason when it cannot be made.
std::optional<std::string> MakeTemporaryFile(const std::string& filePath, std::string& reason)
{
#if defined(_WIN32)
    (void)reason;
    return LevelParser::TempFilePathFor(filePath);
#else
    const std::filesystem::path path(filePath);
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    // mkstemp makes the file private; the result should have a level file's usual mode.
    ::fchmod(fd, 0644);
    ::close(fd);
    return pattern;
#endif
}

} // namespace

std::optional<std::string> LevelFormat::WriteSnapshot(const LevelPack& snapshot, const std::string& path)
{
    try
    {
        return SafeFile::Replace(path, LevelParser::TempFilePathFor(path), LevelParser::ToYaml(snapshot));
    }
    catch (const std::exception& e)
    {
        return "cannot write " + path + ": " + e.what();
    }
}

std::string LevelParser::ToYaml(const LevelPackSer& levelPackSer)
{
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap;
    if (levelPackSer.Info && !(levelPackSer.Info->Title.empty() && levelPackSer.Info->Description.empty() &&
                               levelPackSer.Info->Version.empty()))
    {
        out << YAML::Key << "info" << YAML::Value << YAML::BeginMap;
        EmitText(out, "title", levelPackSer.Info->Title);
        EmitText(out, "description", levelPackSer.Info->Description);
        EmitText(out, "version", levelPackSer.Info->Version);
        out << YAML::EndMap;
    }
    EmitInt(out, "currentLevel", levelPackSer.CurrentLevel);
    if (levelPackSer.Levels)
    {
        out << YAML::Key << "levels" << YAML::Value;
        if (levelPackSer.Levels->empty())
            out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
        else
        {
            out << YAML::BeginSeq;
            for (const auto& level : *levelPackSer.Levels)
                EmitLevel(out, level);
            out << YAML::EndSeq;
        }
    }
    EmitInt(out, "adCount", levelPackSer.AdCount);
    EmitInt(out, "lockMaxLevel", levelPackSer.LockMaxLevel);
    out << YAML::EndMap;
    std::string text = out.c_str();
    text += '\n';
    return text;
}

std::string LevelParser::ToYaml(const LevelPack& levelPack)
{
    return ToYaml(LevelPackSer::Create(levelPack));
}

std::optional<std::string> LevelParser::WriteLevelPackFile(const LevelPack& levelPack,
                                                           const std::string& filePath)
{
    std::string text;
    try
    {
        text = ToYaml(LevelPackSer::Create(levelPack));
    }
    catch (const std::exception& e)
    {
        return "cannot write " + filePath + ": " + e.what();
    }
    std::string reason;
    const auto tempPath = MakeTemporaryFile(filePath, reason);
    if (!tempPath) return "cannot write " + filePath + ": " + reason;
    const auto error = SafeFile::Replace(filePath, *tempPath, text);
    if (!error) return std::nullopt;
    SafeFile::Remove(*tempPath);
    // The file's own error names the temporary file; the caller knows only its own.
    const std::size_t colon = error->rfind(": ");
    return "cannot write " + filePath + ": " +
           (colon == std::string::npos ? *error : error->substr(colon + 2));
}

std::string LevelParser::TempFilePath()
{
    return LevelFormat::Settings().PersistentDataPath + "/TempLevels.yaml";
}

std::string LevelParser::TempFilePathFor(const std::string& filePath)
{
    constexpr const char* TempName = "TempLevels.yaml";
    if (std::filesystem::path(filePath).filename() == TempName) return filePath + ".tmp";
    return SafeFile::FolderOf(filePath) + "/" + TempName;
}

} // namespace Core::Game
