// The level reader as it was before it read libyaml's events: yaml-cpp builds the whole node
// tree of the text, then the tree is walked into the serialised form and converted. Kept only
// so that the benchmark can set the reader's memory and time against it in one run.

#include "LegacyLevelReader.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "base/Utf8.h"
#include "core/data/DirectionExtensions.h"
#include "core/data/RealText.h"

namespace Bench
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Game::LevelPackInfo;
using Core::Game::LevelParser;

namespace
{

std::string LegacyLineText(int line, const std::string& what)
{
    return "line " + std::to_string(line > 0 ? line : 1) + ": " + what;
}

// A reason the text is not a level pack, with the line (from 1) it was found on. Thrown inside
// the reader only; ParseLevelPackSer turns it into an error text.
struct FormatError
{
    int Line;
    std::string What;
};

int LineOf(const YAML::Node& node)
{
    const YAML::Mark mark = node.Mark();
    return mark.line >= 0 ? mark.line + 1 : 1;
}

// A short, printable quote of a value from the file for an error message, so that a message
// never carries control characters from the file to a terminal.
std::string Quote(const std::string& text)
{
    // The limit counts bytes, not characters. A text of exactly 40 bytes is shown whole; one of 41
    // shows its first 40 and then "...".
    constexpr std::size_t MaxQuote = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < MaxQuote; ++i)
    {
        // The cast to unsigned matters where char is signed: a byte such as 0xC3 would otherwise
        // be negative, pass the "< 0x20" test and turn into '?'. This way the bytes of non-ASCII
        // UTF-8 letters are kept.
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > MaxQuote) out += "...";
    return out + "'";
}

// Reads a whole decimal text as a 64-bit integer, or returns nullopt. from_chars takes no leading
// '+', so one is cut off first: "+12" gives 12.
std::optional<std::int64_t> ParseInteger(const std::string& text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // "+" alone leaves nothing to parse and "++5" leaves "+5"; both are refused here.
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // must be checked too: "12a" gives 12 with "a" left over and is refused. A number beyond 64
    // bits sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Reads a number in two steps: YAML's spellings of infinity and not-a-number are matched as whole
// texts, and the rest goes to ParseRealText. The spellings come first because ".inf" starts with
// '.', which the first-character check below lets through.
std::optional<double> ParseReal(const std::string& text)
{
    if (text == ".inf" || text == ".Inf" || text == ".INF" || text == "+.inf" || text == "+.Inf" ||
        text == "+.INF")
        return std::numeric_limits<double>::infinity();
    if (text == "-.inf" || text == "-.Inf" || text == "-.INF")
        return -std::numeric_limits<double>::infinity();
    if (text == ".nan" || text == ".NaN" || text == ".NAN") return std::numeric_limits<double>::quiet_NaN();
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Only decimal notation: "inf" and "nan" spelled out are not numbers in a level file.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) ||
                            digits.front() == '.' || digits.front() == '-'))
        return std::nullopt;
    // Only the first character has been looked at so far; whether the rest is a number is decided
    // by ParseRealText.
    return Core::Data::ParseRealText(digits);
}

// Walks the node tree from the pack down to single scalars, with one Read method for each shape of
// value. The first problem ends the walk by throwing FormatError, so no half-read pack is
// returned. Unknown keys are skipped, and a field whose key is absent keeps its default.
class PackReader
{
public:
    LevelParser::LevelPackSer ReadPack(const YAML::Node& root)
    {
        // An empty text loads as a null node, so this comes before the mapping check to give it a
        // message of its own.
        if (!root.IsDefined() || root.IsNull())
            throw FormatError{LineOf(root), "the file holds no level pack"};
        if (!root.IsMap())
            throw FormatError{LineOf(root),
                              "not a level pack: expected a mapping with keys such as 'levels'"};

        LevelParser::LevelPackSer pack;
        for (const auto& [key, value] : Entries(root))
        {
            if (key == "info")
                pack.Info = ReadInfo(value);
            else if (key == "currentLevel")
                pack.CurrentLevel = ReadInt32(value, key);
            else if (key == "levels")
                pack.Levels = ReadLevels(value);
            else if (key == "adCount")
                pack.AdCount = ReadInt32(value, key);
            else if (key == "lockMaxLevel")
                pack.LockMaxLevel = ReadInt32(value, key);
        }
        return pack;
    }

private:
    // The running total for the whole pack, not for one level. It is never reset, so each pack
    // needs a new PackReader.
    std::size_t _values = 0;

    void Count(const YAML::Node& node)
    {
        // Counts first and compares afterwards, so exactly MaxValues values pass and the next one
        // throws. A node reached through several YAML aliases counts on every visit, which also
        // bounds a short text that expands into a large pack.
        if (++_values > LevelParser::MaxValues)
            throw FormatError{LineOf(node), "the pack holds more than " +
                                                std::to_string(LevelParser::MaxValues) + " values"};
    }

    // The entries of a mapping whose keys are plain texts and whose values are not null; null
    // values ("key:" or "key: ~") read as if the key were absent. Other keys are ignored.
    std::vector<std::pair<std::string, YAML::Node>> Entries(const YAML::Node& map)
    {
        // Copying a YAML::Node copies a handle to the shared tree, not the subtree, so this list
        // stays small even for large values.
        std::vector<std::pair<std::string, YAML::Node>> entries;
        for (auto it = map.begin(); it != map.end(); ++it)
        {
            // The key is counted before the filter, so ignored keys count as well. Most values are
            // counted by the method that reads them: "moves: 5" adds 2, one here and one in
            // ReadInt64. The value of an unknown key is neither walked nor counted.
            Count(it->first);
            if (!it->first.IsScalar() || !it->second.IsDefined() || it->second.IsNull()) continue;
            entries.emplace_back(it->first.Scalar(), it->second);
        }
        return entries;
    }

    // Returns a reference to the text inside the node, valid while the tree lives. The YAML tag is
    // not looked at, so a quoted "5" reads as a number just like a plain 5.
    static const std::string& Scalar(const YAML::Node& node, const std::string& key, const char* expected)
    {
        if (!node.IsScalar()) throw FormatError{LineOf(node), key + ": expected " + expected};
        return node.Scalar();
    }

    std::int64_t ReadInt64(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "an integer");
        const auto value = ParseInteger(text);
        if (!value)
            throw FormatError{LineOf(node), key + ": expected a 64-bit integer, found " + Quote(text)};
        return *value;
    }

    std::int32_t ReadInt32(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "an integer");
        const auto value = ParseInteger(text);
        // The range is checked on the 64-bit value, before the cast could change it: 2147483648
        // parses but is refused here.
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            throw FormatError{LineOf(node), key + ": expected a 32-bit integer, found " + Quote(text)};
        return static_cast<std::int32_t>(*value);
    }

    // Infinity and not-a-number count as numbers here and are passed on to the caller.
    double ReadReal(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a number");
        const auto value = ParseReal(text);
        if (!value) throw FormatError{LineOf(node), key + ": expected a number, found " + Quote(text)};
        return *value;
    }

    std::string ReadText(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a text");
        // The message leaves out the text itself, since its bytes are not valid to print.
        if (!Base::Utf8::IsValid(text))
            throw FormatError{LineOf(node), key + ": the text is not valid UTF-8"};
        return text;
    }

    Direction ReadDirection(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a direction");
        const auto direction = DirectionExtensions::Parse(text);
        if (!direction)
            throw FormatError{LineOf(node),
                              key + ": expected None, Up, Down, Left or Right, found " + Quote(text)};
        return *direction;
    }

    // A point written as [x, y]; further numbers are read (they must be integers) but unused.
    std::vector<std::int32_t> ReadPoint(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        if (!node.IsSequence()) throw FormatError{LineOf(node), key + ": expected [x, y]"};
        // List items don't go through Entries, so a null item is not skipped: ReadInt32 refuses it
        // as no scalar.
        std::vector<std::int32_t> numbers;
        for (const auto& item : node)
            numbers.push_back(ReadInt32(item, key));
        // [3] fails here, while [3, 4, 9] returns all three numbers.
        if (numbers.size() < 2)
            throw FormatError{LineOf(node), key + ": expected [x, y], found fewer than two numbers"};
        return numbers;
    }

    LevelPackInfo ReadInfo(const YAML::Node& node)
    {
        if (!node.IsMap())
            throw FormatError{LineOf(node), "info: expected a mapping with title, description and version"};
        LevelPackInfo info;
        for (const auto& [key, value] : Entries(node))
        {
            if (key == "title")
                info.Title = ReadText(value, "info: title");
            else if (key == "description")
                info.Description = ReadText(value, "info: description");
            else if (key == "version")
                info.Version = ReadText(value, "info: version");
        }
        return info;
    }

    std::vector<LevelParser::LevelSer> ReadLevels(const YAML::Node& node)
    {
        if (!node.IsSequence()) throw FormatError{LineOf(node), "levels: expected a list of levels"};
        std::vector<LevelParser::LevelSer> levels;
        // The size is taken before the new level is added, so levels are numbered from 0 in
        // messages.
        for (const auto& item : node)
            levels.push_back(ReadLevel(item, static_cast<int>(levels.size())));
        return levels;
    }

    // Reads both "arcs" and "tutorial"; the key is put before each message, as in "arcs: parent:
    // expected [x, y]".
    std::vector<LevelParser::PointDirSer> ReadPointDirs(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        if (!node.IsSequence())
            throw FormatError{LineOf(node), key + ": expected a list of {parent: [x, y], direction: name}"};
        std::vector<LevelParser::PointDirSer> list;
        for (const auto& item : node)
        {
            Count(item);
            if (!item.IsMap())
                throw FormatError{LineOf(item), key + ": expected {parent: [x, y], direction: name}"};
            LevelParser::PointDirSer pointDir;
            // The serialised form holds no YAML nodes, so the line has to be saved now for
            // anything that needs it after the walk.
            pointDir.Line = LineOf(item);
            for (const auto& [itemKey, value] : Entries(item))
            {
                if (itemKey == "parent")
                    pointDir.Parent = ReadPoint(value, key + ": parent");
                else if (itemKey == "direction")
                    pointDir.Direction = ReadDirection(value, key + ": direction");
            }
            // An entry without a parent or direction is still added, with that field at its
            // default; nothing is refused for it here.
            list.push_back(std::move(pointDir));
        }
        return list;
    }

    LevelParser::LevelSer ReadLevel(const YAML::Node& node, int number)
    {
        Count(node);
        // Used only when the level is not a mapping. Errors in its fields name just the key and
        // rely on the line number to show which level is meant.
        const std::string name = "level " + std::to_string(number);
        if (!node.IsMap()) throw FormatError{LineOf(node), name + ": expected a mapping with nodes and arcs"};
        LevelParser::LevelSer level;
        level.Line = LineOf(node);
        for (const auto& [key, value] : Entries(node))
        {
            if (key == "name")
                level.Name = ReadText(value, key);
            else if (key == "description")
                level.Description = ReadText(value, key);
            else if (key == "moves")
                level.Moves = ReadInt64(value, key);
            else if (key == "movesBestScore")
                level.MovesBestScore = ReadInt64(value, key);
            else if (key == "timeElapsed")
                level.TimeElapsed = ReadReal(value, key);
            else if (key == "winCount")
                level.WinCount = ReadInt64(value, key);
            else if (key == "nodes")
            {
                if (!value.IsSequence()) throw FormatError{LineOf(value), "nodes: expected a list of [x, y]"};
                std::vector<std::vector<std::int32_t>> nodes;
                // Each point counts itself and its numbers: "nodes: [[0, 0], [1, 0]]" adds 7, one
                // for the key and three for each point.
                for (const auto& item : value)
                    nodes.push_back(ReadPoint(item, "nodes"));
                level.Nodes = std::move(nodes);
            }
            else if (key == "arcs")
                level.Arcs = ReadPointDirs(value, key);
            else if (key == "startNode")
                level.StartNode = ReadPoint(value, key);
            else if (key == "finalNode")
                level.FinalNode = ReadPoint(value, key);
            else if (key == "startPull")
                level.StartPull = ReadDirection(value, key);
            else if (key == "tutorial")
                level.Tutorial = ReadPointDirs(value, key);
        }
        return level;
    }
};

} // namespace

// Runs the text through YAML::Load, PackReader and LevelParser::ToLevelPack, and turns the
// exceptions caught below into a failed result whose text starts with a line number.
Base::Result<Core::Game::LevelPack> LegacyDeserializeLevelPack(const std::string& fileText)
{
    using PackResult = Base::Result<Core::Game::LevelPack>;
    try
    {
        // The tree is built before ReadPack starts, so a syntax error is reported ahead of any
        // format error, even one on an earlier line.
        const YAML::Node root = YAML::Load(fileText);
        PackReader reader;
        const auto ser = reader.ReadPack(root);
        return LevelParser::ToLevelPack(ser);
    }
    catch (const FormatError& e)
    {
        return PackResult::Fail(LegacyLineText(e.Line, e.What));
    }
    catch (const YAML::Exception& e)
    {
        // Uses msg rather than what(), because yaml-cpp's what() already holds a position and the
        // line would appear twice.
        return PackResult::Fail(
            LegacyLineText(e.mark.line >= 0 ? e.mark.line + 1 : 1, e.msg.empty() ? "not valid YAML" : e.msg));
    }
    catch (const std::bad_alloc&)
    {
        // bad_alloc derives from std::exception, so its handler must stay above the general one to
        // keep this message.
        return PackResult::Fail("line 1: the pack is too large to read");
    }
    catch (const std::exception& e)
    {
        return PackResult::Fail(std::string("line 1: cannot read the pack: ") + e.what());
    }
}

} // namespace Bench
