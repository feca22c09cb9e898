// Reading a level pack: YAML text straight into the serialised forms and the records.
//
// The text goes through libyaml's event parser, which never builds a tree: the reader walks
// the events as they come, keeps only what the format uses, and skips everything else with a
// counter. So memory follows what is kept, never the shape of the file:
//   - every value read (numbers, texts, list entries, keys) counts against MaxValues, and a
//     level counts as LevelWeight values more, since a level record is far larger than a number;
//   - nesting is cut off at MaxDepth, before libyaml's own stacks can grow with it;
//   - texts together may not exceed MaxFileBytes (only aliases could make them longer);
//   - aliases are replayed from a compact recording of the anchored nodes (an event is 16 bytes
//     and the texts are kept once), which holds at most MaxValues events; every replayed event
//     counts against MaxValues too, so a small file cannot multiply the work.
// DeserializeLevelPack turns each level into its record as soon as it is read, so the
// serialised level and the record never both exist for the whole pack. A text that is not
// YAML, or a value of the wrong shape, is reported before a level that does not convert, as
// when the whole text was parsed first.
//
// The file is longer than most: the event walk, the alias recording and the mapping of events
// onto the serialised forms share the counters and the error paths above, so each limit is
// checked in one place. The next split, when it grows, is the event walk with its limits apart
// from the mapping onto level records.

#include <yaml.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/SafeFile.h"
#include "base/Utf8.h"
#include "core/data/DirectionExtensions.h"
#include "core/data/PrintableText.h"
#include "core/data/RealText.h"
#include "core/game/ILevelsHost.h"
#include "core/game/LevelParser.h"
#include "core/game/LevelParserDetail.h"

namespace Core::Game
{

using Base::SafeFile;

using Data::Direction;
using Data::DirectionExtensions;
using LevelFormat::LineText;

namespace
{

// A reason the text is not a level pack, with the line (from 1) it was found on. Thrown inside
// the reader only; the public functions turn it into an error text.
struct FormatError
{
    int Line;
    std::string What;
};

// A level record costs this many values on top of its contents.
constexpr std::size_t LevelWeight = 16;

// A short, printable quote of a value from the file for an error message.
std::string Quote(std::string_view text)
{
    constexpr std::size_t MaxQuote = 40;
    std::string out = "'" + Data::PrintableText(text.substr(0, MaxQuote));
    if (text.size() > MaxQuote) out += "...";
    return out + "'";
}

std::optional<std::int64_t> ParseInteger(std::string_view digits)
{
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text)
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
    return Data::ParseRealText(digits);
}

// ---- Events -------------------------------------------------------------------------------------

enum class EventKind : std::uint8_t
{
    Scalar,
    SequenceStart,
    SequenceEnd,
    MappingStart,
    MappingEnd,
    Alias,
    End, // the end of the first document (or of an empty stream)
};

struct Event
{
    EventKind Kind = EventKind::End;
    bool Null = false; // a plain, untagged null scalar: empty, "~", "null", "Null" or "NULL"
    int Line = 1;
    std::string_view Text;    // a scalar's text; valid until the next event is read
    std::uint32_t Anchor = 0; // for an alias: the anchored node it stands for

    bool IsStart() const { return Kind == EventKind::SequenceStart || Kind == EventKind::MappingStart; }
    bool IsEnd() const { return Kind == EventKind::SequenceEnd || Kind == EventKind::MappingEnd; }
};

bool IsNullText(std::string_view text)
{
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// The line (from 1) of a byte offset in the text.
int LineOfOffset(std::string_view text, std::size_t offset)
{
    if (offset > text.size()) offset = text.size();
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// libyaml's events of the first document, with aliases replayed from the anchored nodes.
class EventSource
{
public:
    explicit EventSource(const std::string& text) : _text(text)
    {
        if (yaml_parser_initialize(&_parser) == 0) throw std::bad_alloc();
        yaml_parser_set_input_string(&_parser, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    ~EventSource()
    {
        if (_haveEvent) yaml_event_delete(&_event);
        yaml_parser_delete(&_parser);
    }

    // The next event. With `expand`, an alias is replaced by the events of its node; without,
    // it is returned as it is (for values that are skipped, which need not be replayed).
    Event Next(bool expand)
    {
        for (;;)
        {
            Event event;
            if (!_replays.empty())
            {
                Replay& replay = _replays.back();
                if (replay.Position == replay.End)
                {
                    _replays.pop_back();
                    continue;
                }
                const Recorded recorded = _recorded[replay.Position++];
                if (++_replayed > LevelParser::MaxValues)
                    throw FormatError{recorded.Line, "the pack's aliases repeat more than " +
                                                         std::to_string(LevelParser::MaxValues) + " values"};
                event.Kind = recorded.Kind;
                event.Null = recorded.Null;
                event.Line = recorded.Line;
                if (recorded.Kind == EventKind::Alias)
                    event.Anchor = recorded.Offset;
                else
                    event.Text = std::string_view(_texts).substr(recorded.Offset, recorded.Size);
            }
            else
                event = Parse();
            if (event.Kind == EventKind::Alias && expand)
            {
                const Anchored& anchored = _anchored[event.Anchor];
                _replays.push_back({anchored.Begin, anchored.End});
                continue;
            }
            return event;
        }
    }

    // An alias replaced by the events of its node; any other event as it is.
    Event Resolve(const Event& event)
    {
        if (event.Kind != EventKind::Alias) return event;
        const Anchored& anchored = _anchored[event.Anchor];
        _replays.push_back({anchored.Begin, anchored.End});
        return Next(true);
    }

    // Reads past the rest of the value that starts with `first`.
    void Skip(const Event& first)
    {
        if (!first.IsStart()) return;
        std::size_t depth = 1;
        while (depth > 0)
        {
            const Event event = Next(false);
            if (event.IsStart())
                ++depth;
            else if (event.IsEnd())
                --depth;
            else if (event.Kind == EventKind::End)
                throw FormatError{event.Line, "the pack ends inside a list or mapping"};
        }
    }

private:
    struct Recorded
    {
        EventKind Kind;
        bool Null;
        std::int32_t Line;
        std::uint32_t Offset; // into _texts; for an alias, the index in _anchored
        std::uint32_t Size;
    };
    struct Anchored
    {
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        bool Complete = false;
    };
    struct OpenAnchor
    {
        std::uint32_t Index;
        std::size_t Depth;
    };
    struct Replay
    {
        std::uint32_t Position;
        std::uint32_t End;
    };

    [[noreturn]] void ThrowParserError()
    {
        const std::string problem = _parser.problem != nullptr ? _parser.problem : "not valid YAML";
        switch (_parser.error)
        {
        case YAML_MEMORY_ERROR:
            throw std::bad_alloc();
        case YAML_READER_ERROR:
        {
            const int line = LineOfOffset(_text, _parser.problem_offset);
            const int value = _parser.problem_value;
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(value) & 0xffu);
            if (value == 0)
                throw FormatError{line, "the file holds a NUL byte (0x00), which a level file cannot hold"};
            if (problem == "control characters are not allowed")
                throw FormatError{line, std::string("the file holds the control character ") + byte +
                                            ", which a level file cannot hold"};
            if (problem.find("UTF-8") != std::string::npos)
                throw FormatError{line,
                                  std::string("the file is not UTF-8 text (") + problem + " " + byte + ")"};
            throw FormatError{line, "the file is not text that YAML can read (" + problem + ")"};
        }
        default:
        {
            const int line = static_cast<int>(_parser.problem_mark.line) + 1;
            const std::size_t at = _parser.problem_mark.index;
            if (at < _text.size() && _text[at] == '\t')
                throw FormatError{line,
                                  "not valid YAML: a tab where YAML allows only spaces (indent with spaces)"};
            std::string what = "not valid YAML: " + problem;
            if (_parser.context != nullptr)
                what += " (" + std::string(_parser.context) + " on line " +
                        std::to_string(_parser.context_mark.line + 1) + ")";
            throw FormatError{line, what};
        }
        }
    }

    void Record(const Event& event)
    {
        if (_recorded.size() >= LevelParser::MaxValues)
            throw FormatError{event.Line, "anchored nodes hold more than " +
                                              std::to_string(LevelParser::MaxValues) + " values"};
        Recorded recorded{event.Kind, event.Null, event.Line, event.Anchor, 0};
        if (event.Kind == EventKind::Scalar)
        {
            recorded.Offset = static_cast<std::uint32_t>(_texts.size());
            recorded.Size = static_cast<std::uint32_t>(event.Text.size());
            _texts.append(event.Text);
        }
        _recorded.push_back(recorded);
    }

    // Starts the anchored node `name` with the event that is about to be recorded.
    void BeginAnchor(const unsigned char* name, bool complete)
    {
        const auto index = static_cast<std::uint32_t>(_anchored.size());
        Anchored anchored;
        anchored.Begin = static_cast<std::uint32_t>(_recorded.size());
        anchored.Complete = complete;
        _anchored.push_back(anchored);
        _anchorNames[reinterpret_cast<const char*>(name)] = index;
        if (!complete) _open.push_back({index, _depth});
    }

    Event Parse()
    {
        if (_finished) return Event{EventKind::End, false, _endLine, {}, 0};
        for (;;)
        {
            if (_haveEvent)
            {
                yaml_event_delete(&_event);
                _haveEvent = false;
            }
            if (yaml_parser_parse(&_parser, &_event) == 0) ThrowParserError();
            _haveEvent = true;
            Event event;
            event.Line = static_cast<int>(_event.start_mark.line) + 1;
            switch (_event.type)
            {
            case YAML_STREAM_START_EVENT:
            case YAML_DOCUMENT_START_EVENT:
            case YAML_NO_EVENT:
                continue;
            case YAML_DOCUMENT_END_EVENT:
            case YAML_STREAM_END_EVENT:
                // Only the first document is read; what follows it is not looked at.
                _finished = true;
                _endLine = event.Line;
                event.Kind = EventKind::End;
                return event;
            case YAML_ALIAS_EVENT:
            {
                const auto* name = reinterpret_cast<const char*>(_event.data.alias.anchor);
                const auto found = _anchorNames.find(name);
                if (found == _anchorNames.end())
                    throw FormatError{event.Line, "the alias " + Quote(std::string("*") + name) +
                                                      " names no anchor before it"};
                if (!_anchored[found->second].Complete)
                    throw FormatError{event.Line,
                                      "the alias *" + Quote(name) + " stands inside its own node"};
                event.Kind = EventKind::Alias;
                event.Anchor = found->second;
                if (!_open.empty()) Record(event);
                return event;
            }
            case YAML_SCALAR_EVENT:
            {
                const auto& scalar = _event.data.scalar;
                event.Kind = EventKind::Scalar;
                event.Text = std::string_view(reinterpret_cast<const char*>(scalar.value), scalar.length);
                event.Null = scalar.style == YAML_PLAIN_SCALAR_STYLE && scalar.tag == nullptr &&
                             IsNullText(event.Text);
                if (scalar.anchor != nullptr)
                {
                    BeginAnchor(scalar.anchor, true);
                    Record(event);
                    _anchored.back().End = static_cast<std::uint32_t>(_recorded.size());
                }
                else if (!_open.empty())
                    Record(event);
                return event;
            }
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT:
            {
                const bool sequence = _event.type == YAML_SEQUENCE_START_EVENT;
                event.Kind = sequence ? EventKind::SequenceStart : EventKind::MappingStart;
                if (++_depth > LevelParser::MaxDepth)
                    throw FormatError{event.Line, "the pack is nested more than " +
                                                      std::to_string(LevelParser::MaxDepth) + " levels deep"};
                const unsigned char* anchor =
                    sequence ? _event.data.sequence_start.anchor : _event.data.mapping_start.anchor;
                if (anchor != nullptr) BeginAnchor(anchor, false);
                if (!_open.empty()) Record(event);
                return event;
            }
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT:
                event.Kind =
                    _event.type == YAML_SEQUENCE_END_EVENT ? EventKind::SequenceEnd : EventKind::MappingEnd;
                if (!_open.empty()) Record(event);
                while (!_open.empty() && _open.back().Depth == _depth)
                {
                    Anchored& anchored = _anchored[_open.back().Index];
                    anchored.End = static_cast<std::uint32_t>(_recorded.size());
                    anchored.Complete = true;
                    _open.pop_back();
                }
                --_depth;
                return event;
            }
        }
    }

    const std::string& _text;
    yaml_parser_t _parser{};
    yaml_event_t _event{};
    bool _haveEvent = false;
    bool _finished = false;
    int _endLine = 1;
    std::size_t _depth = 0;

    std::vector<Recorded> _recorded;
    std::string _texts;
    std::vector<Anchored> _anchored;
    std::unordered_map<std::string, std::uint32_t> _anchorNames;
    std::vector<OpenAnchor> _open;
    std::vector<Replay> _replays;
    std::size_t _replayed = 0;
};

// ---- The pack reader ----------------------------------------------------------------------------

class PackReader
{
public:
    // Receives each level as it is read, with its number; `restart` is true when a later
    // 'levels' key replaces the levels read so far.
    using LevelSink = std::function<void(LevelParser::LevelSer&& level, int number)>;

    PackReader(const std::string& text, LevelSink sink) : _events(text), _sink(std::move(sink)) {}

    // Reads the pack; its Levels list is present but empty when the file has one (the levels
    // went to the sink).
    LevelParser::LevelPackSer ReadPack()
    {
        const Event root = _events.Next(true);
        if (root.Kind == EventKind::End) throw FormatError{1, "the file holds no level pack"};
        if (root.Kind == EventKind::Scalar && root.Null)
            throw FormatError{root.Line, "the file holds no level pack"};
        if (root.Kind != EventKind::MappingStart)
            throw FormatError{root.Line, "not a level pack: expected a mapping with keys such as 'levels'"};

        LevelParser::LevelPackSer pack;
        ReadEntries(
            [&](const std::string& key, const Event& value)
            {
                if (key == "info")
                    pack.Info = ReadInfo(value);
                else if (key == "currentLevel")
                    pack.CurrentLevel = ReadInt32(value, key);
                else if (key == "levels")
                {
                    pack.Levels.emplace();
                    ReadLevels(value);
                }
                else if (key == "adCount")
                    pack.AdCount = ReadInt32(value, key);
                else if (key == "lockMaxLevel")
                    pack.LockMaxLevel = ReadInt32(value, key);
                else
                    return false;
                return true;
            });
        return pack;
    }

    // Set when a later 'levels' key starts the level list again.
    std::function<void()> OnLevelsRestart;

private:
    EventSource _events;
    LevelSink _sink;
    std::size_t _values = 0;
    std::size_t _textBytes = 0;

    void Count(const Event& event, std::size_t weight = 1)
    {
        _values += weight;
        if (_values > LevelParser::MaxValues)
            throw FormatError{event.Line, "the pack holds more than " +
                                              std::to_string(LevelParser::MaxValues) + " values"};
    }

    // Goes through the entries of the mapping whose start has been read. `handle(key, value)`
    // reads a value whose key is a plain text and returns false for a key it does not know
    // there, whose value is then skipped (values of keys the format never uses are skipped
    // without replaying their aliases). Null values ("key:" or "key: ~") read as if the key were
    // absent; keys that are not texts are skipped with their values.
    template <typename Handle> void ReadEntries(Handle handle)
    {
        for (;;)
        {
            const Event keyEvent = _events.Next(true);
            if (keyEvent.Kind == EventKind::MappingEnd) return;
            Count(keyEvent);
            if (keyEvent.Kind != EventKind::Scalar || keyEvent.Null)
            {
                _events.Skip(keyEvent);
                _events.Skip(_events.Next(false));
                continue;
            }
            const std::string key(keyEvent.Text);
            const Event first = _events.Next(false);
            if (!IsKnownKey(key))
            {
                _events.Skip(first);
                continue;
            }
            const Event value = _events.Resolve(first);
            if (value.Kind == EventKind::Scalar && value.Null) continue;
            if (!handle(key, value)) _events.Skip(value);
        }
    }

    static bool IsKnownKey(const std::string& key)
    {
        static const char* const Known[] = {
            "info",        "currentLevel", "levels",   "adCount",   "lockMaxLevel",   "title",
            "description", "version",      "name",     "moves",     "movesBestScore", "timeElapsed",
            "winCount",    "nodes",        "arcs",     "startNode", "finalNode",      "startPull",
            "tutorial",    "parent",       "direction"};
        for (const char* known : Known)
            if (key == known) return true;
        return false;
    }

    static std::string_view Scalar(const Event& event, const std::string& key, const char* expected)
    {
        if (event.Kind != EventKind::Scalar || event.Null)
            throw FormatError{event.Line, key + ": expected " + expected};
        return event.Text;
    }

    std::int64_t ReadInt64(const Event& event, const std::string& key)
    {
        Count(event);
        const std::string_view text = Scalar(event, key, "an integer");
        const auto value = ParseInteger(text);
        if (!value) throw FormatError{event.Line, key + ": expected a 64-bit integer, found " + Quote(text)};
        return *value;
    }

    std::int32_t ReadInt32(const Event& event, const std::string& key)
    {
        Count(event);
        const std::string_view text = Scalar(event, key, "an integer");
        const auto value = ParseInteger(text);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            throw FormatError{event.Line, key + ": expected a 32-bit integer, found " + Quote(text)};
        return static_cast<std::int32_t>(*value);
    }

    double ReadReal(const Event& event, const std::string& key)
    {
        Count(event);
        const std::string_view text = Scalar(event, key, "a number");
        const auto value = ParseReal(text);
        if (!value) throw FormatError{event.Line, key + ": expected a number, found " + Quote(text)};
        return *value;
    }

    std::string ReadText(const Event& event, const std::string& key)
    {
        Count(event);
        const std::string_view text = Scalar(event, key, "a text");
        if (!Base::Utf8::IsValid(text)) throw FormatError{event.Line, key + ": the text is not valid UTF-8"};
        _textBytes += text.size();
        if (_textBytes > LevelParser::MaxFileBytes)
            throw FormatError{event.Line, "the pack's texts are longer than " +
                                              std::to_string(LevelParser::MaxFileBytes) + " bytes in all"};
        return std::string(text);
    }

    Direction ReadDirection(const Event& event, const std::string& key)
    {
        Count(event);
        const std::string_view text = Scalar(event, key, "a direction");
        const auto direction = DirectionExtensions::Parse(text);
        if (!direction)
            throw FormatError{event.Line,
                              key + ": expected None, Up, Down, Left or Right, found " + Quote(text)};
        return *direction;
    }

    // The items of the list whose start has been read, each resolved, until its end.
    template <typename Item> void ReadItems(Item item)
    {
        for (;;)
        {
            const Event first = _events.Next(false);
            if (first.Kind == EventKind::SequenceEnd) return;
            item(_events.Resolve(first));
        }
    }

    // A point written as [x, y]; further numbers are read (they must be integers) but unused.
    std::vector<std::int32_t> ReadPoint(const Event& event, const std::string& key)
    {
        Count(event);
        if (event.Kind != EventKind::SequenceStart) throw FormatError{event.Line, key + ": expected [x, y]"};
        std::vector<std::int32_t> numbers;
        ReadItems([&](const Event& item) { numbers.push_back(ReadInt32(item, key)); });
        if (numbers.size() < 2)
            throw FormatError{event.Line, key + ": expected [x, y], found fewer than two numbers"};
        return numbers;
    }

    LevelPackInfo ReadInfo(const Event& event)
    {
        if (event.Kind != EventKind::MappingStart)
            throw FormatError{event.Line, "info: expected a mapping with title, description and version"};
        LevelPackInfo info;
        ReadEntries(
            [&](const std::string& key, const Event& value)
            {
                if (key == "title")
                    info.Title = ReadText(value, "info: title");
                else if (key == "description")
                    info.Description = ReadText(value, "info: description");
                else if (key == "version")
                    info.Version = ReadText(value, "info: version");
                else
                    return false;
                return true;
            });
        return info;
    }

    void ReadLevels(const Event& event)
    {
        if (event.Kind != EventKind::SequenceStart)
            throw FormatError{event.Line, "levels: expected a list of levels"};
        if (OnLevelsRestart) OnLevelsRestart();
        int number = 0;
        ReadItems(
            [&](const Event& item)
            {
                LevelParser::LevelSer level = ReadLevel(item, number);
                _sink(std::move(level), number);
                ++number;
            });
    }

    std::vector<LevelParser::PointDirSer> ReadPointDirs(const Event& event, const std::string& key)
    {
        Count(event);
        if (event.Kind != EventKind::SequenceStart)
            throw FormatError{event.Line, key + ": expected a list of {parent: [x, y], direction: name}"};
        std::vector<LevelParser::PointDirSer> list;
        ReadItems(
            [&](const Event& item)
            {
                Count(item);
                if (item.Kind != EventKind::MappingStart)
                    throw FormatError{item.Line, key + ": expected {parent: [x, y], direction: name}"};
                LevelParser::PointDirSer pointDir;
                pointDir.Line = item.Line;
                ReadEntries(
                    [&](const std::string& itemKey, const Event& value)
                    {
                        if (itemKey == "parent")
                            pointDir.Parent = ReadPoint(value, key + ": parent");
                        else if (itemKey == "direction")
                            pointDir.Direction = ReadDirection(value, key + ": direction");
                        else
                            return false;
                        return true;
                    });
                list.push_back(std::move(pointDir));
            });
        return list;
    }

    LevelParser::LevelSer ReadLevel(const Event& event, int number)
    {
        Count(event, 1 + LevelWeight);
        const std::string name = "level " + std::to_string(number);
        if (event.Kind != EventKind::MappingStart)
            throw FormatError{event.Line, name + ": expected a mapping with nodes and arcs"};
        LevelParser::LevelSer level;
        level.Line = event.Line;
        ReadEntries(
            [&](const std::string& key, const Event& value)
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
                    if (value.Kind != EventKind::SequenceStart)
                        throw FormatError{value.Line, "nodes: expected a list of [x, y]"};
                    std::vector<std::vector<std::int32_t>> nodes;
                    ReadItems([&](const Event& item) { nodes.push_back(ReadPoint(item, "nodes")); });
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
                else
                    return false;
                return true;
            });
        return level;
    }
};

// Runs `read` and turns whatever it throws into the error text; false on failure.
template <typename Read> bool Guarded(Read read, std::string& error)
{
    try
    {
        read();
        return true;
    }
    catch (const FormatError& e)
    {
        error = LineText(e.Line, e.What);
    }
    catch (const std::bad_alloc&)
    {
        error = "line 1: the pack is too large to read";
    }
    catch (const std::exception& e)
    {
        error = std::string("line 1: cannot read the pack: ") + e.what();
    }
    error = Data::PrintableText(error);
    return false;
}

} // namespace

std::string LevelFormat::LineText(int line, const std::string& what)
{
    return "line " + std::to_string(line > 0 ? line : 1) + ": " + what;
}

std::optional<std::string> LevelFormat::LoadResource(const std::string& filePath, std::string& error)
{
    const LevelsSettings& settings = LevelFormat::Settings();
    if (settings.Host == nullptr)
    {
        error = "no resources to load " + filePath + " from";
        return std::nullopt;
    }
    std::optional<std::string> text;
    try
    {
        text = settings.Host->ReadTextResource(filePath);
    }
    catch (const std::exception& e)
    {
        error = "cannot load the resource " + filePath + ": " + e.what();
        return std::nullopt;
    }
    if (!text)
        error = "no resource " + filePath;
    else if (text->size() > LevelParser::MaxFileBytes)
    {
        error = "the resource " + filePath + " is too large";
        text.reset();
    }
    return text;
}

std::optional<LevelParser::LevelPackSer> LevelParser::ParseLevelPackSer(const std::string& fileText,
                                                                        std::string& error)
{
    std::optional<LevelPackSer> result;
    std::vector<LevelSer> levels;
    const bool ok = Guarded(
        [&]
        {
            PackReader reader(fileText, [&](LevelSer&& level, int) { levels.push_back(std::move(level)); });
            reader.OnLevelsRestart = [&] { levels.clear(); };
            result = reader.ReadPack();
            if (result->Levels) *result->Levels = std::move(levels);
        },
        error);
    if (!ok) return std::nullopt;
    return result;
}

LevelParser::Result LevelParser::DeserializeLevelPack(const std::string& fileText)
{
    // Each level becomes its record as soon as it is read. The first level that does not
    // convert is remembered, and reading goes on so that a fault of the text itself further on
    // is the one reported, as it would be if the text had been parsed first.
    std::vector<Level> levels;
    std::string levelError;
    std::optional<LevelPackSer> ser;
    Result result;
    const bool ok = Guarded(
        [&]
        {
            PackReader reader(fileText,
                              [&](LevelSer&& level, int number)
                              {
                                  if (!levelError.empty()) return;
                                  auto record = LevelFormat::ToLevel(std::move(level), number, levelError);
                                  if (record) levels.push_back(std::move(*record));
                              });
            reader.OnLevelsRestart = [&]
            {
                levels.clear();
                levelError.clear();
            };
            ser = reader.ReadPack();
        },
        result.Error);
    if (!ok) return result;
    if (!levelError.empty())
    {
        result.Error = Data::PrintableText(levelError);
        return result;
    }
    try
    {
        result.Pack = LevelFormat::ToLevelPack(std::move(*ser), std::move(levels), result.Error);
    }
    catch (const std::exception& e)
    {
        result.Pack.reset();
        result.Error = std::string("line 1: cannot read the pack: ") + e.what();
    }
    if (!result.Pack) result.Error = Data::PrintableText(result.Error);
    return result;
}

LevelParser::Result LevelParser::ReadLevelPackFile(const std::string& filePath)
{
    const auto read = SafeFile::Read(filePath, MaxFileBytes);
    if (!read) return Result{std::nullopt, read.Error()};
    return DeserializeLevelPack(*read);
}

LevelParser::Result LevelParser::DeserializeLevelPackDef(const std::string& filePath)
{
    std::string error;
    const auto text = LevelFormat::LoadResource(filePath, error);
    if (!text) return Result{std::nullopt, error};
    return DeserializeLevelPack(*text);
}

} // namespace Core::Game
