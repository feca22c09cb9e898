// Reading a level pack: the events of the YAML text (LevelEvents.h, which bounds nesting and
// aliases) mapped straight onto the serialised forms and the records.
//
// The mapping keeps only what the format uses and skips everything else with a counter, so
// memory follows what is kept, never the shape of the file:
//   - every value read (numbers, texts, list entries, keys) counts against MaxValues, and a
//     level counts as LevelWeight values more and a point as PointWeight more, since a level
//     record and a point's list are far larger than a number;
//   - texts together may not exceed MaxFileBytes (only aliases could make them longer).
// DeserializeLevelPack turns each level into its record as soon as it is read, so the
// serialised level and the record never both exist for the whole pack. A text that is not
// YAML, or a value of the wrong shape, is reported before a level that does not convert, as
// when the whole text was parsed first.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/SafeFile.h"
#include "base/Utf8.h"
#include "core/data/DirectionExtensions.h"
#include "core/data/PrintableText.h"
#include "core/format/ILevelsHost.h"
#include "core/format/LevelEvents.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

using Base::SafeFile;

using Data::Direction;
using Data::DirectionExtensions;
using LevelFormat::Event;
using LevelFormat::EventKind;
using LevelFormat::EventSource;
using LevelFormat::FormatError;
using LevelFormat::LevelWeight;
using LevelFormat::LineText;
using LevelFormat::ParseInteger;
using LevelFormat::ParseReal;
using LevelFormat::PointWeight;
using LevelFormat::Quote;

namespace
{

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
        while (!Step(std::numeric_limits<int>::max()))
        {
        }
        return Take();
    }

    // Reads on until `levels` more levels have gone to the sink or the pack has been read to its
    // end; true at the end. A reading cut into steps reads the same events in the same order as
    // one that goes through at once, so it finds the same faults.
    bool Step(int levels)
    {
        while (_stage != Stage::Done)
        {
            if (_stage == Stage::Begin)
            {
                const Event root = _events.Next(true);
                if (root.Kind == EventKind::End) throw FormatError{1, "the file holds no level pack"};
                if (root.Kind == EventKind::Scalar && root.Null)
                    throw FormatError{root.Line, "the file holds no level pack"};
                if (root.Kind != EventKind::MappingStart)
                    throw FormatError{root.Line,
                                      "not a level pack: expected a mapping with keys such as 'levels'"};
                _stage = Stage::Pack;
                continue;
            }
            if (_stage == Stage::Levels)
            {
                if (levels <= 0) return false;
                const Event first = _events.Next(false);
                if (first.Kind == EventKind::SequenceEnd)
                {
                    _stage = Stage::Pack;
                    continue;
                }
                LevelParser::LevelSer level = ReadLevel(_events.Resolve(first), _number);
                _sink(std::move(level), _number);
                ++_number;
                --levels;
                continue;
            }
            std::optional<std::pair<std::string, Event>> entry = NextEntry();
            if (!entry)
            {
                _stage = Stage::Done;
                break;
            }
            const std::string& key = entry->first;
            const Event& value = entry->second;
            if (key == "info")
                _pack.Info = ReadInfo(value);
            else if (key == "currentLevel")
                _pack.CurrentLevel = ReadInt32(value, key);
            else if (key == "levels")
            {
                _pack.Levels.emplace();
                if (value.Kind != EventKind::SequenceStart)
                    throw FormatError{value.Line, "levels: expected a list of levels"};
                if (OnLevelsRestart) OnLevelsRestart();
                _number = 0;
                _stage = Stage::Levels;
            }
            else if (key == "adCount")
                _pack.AdCount = ReadInt32(value, key);
            else if (key == "lockMaxLevel")
                _pack.LockMaxLevel = ReadInt32(value, key);
            else
                _events.Skip(value);
        }
        return true;
    }

    // The pack's own fields once Step has reached the end.
    LevelParser::LevelPackSer Take() { return std::move(_pack); }

    // Set when a later 'levels' key starts the level list again.
    std::function<void()> OnLevelsRestart;

private:
    // Where the reading stands: before the pack's mapping, among its entries, inside its
    // level list, or past its end.
    enum class Stage
    {
        Begin,
        Pack,
        Levels,
        Done,
    };

    EventSource _events;
    LevelSink _sink;
    Stage _stage = Stage::Begin;
    LevelParser::LevelPackSer _pack;
    int _number = 0;
    std::size_t _values = 0;
    std::size_t _textBytes = 0;

    void Count(const Event& event, std::size_t weight = 1)
    {
        _values += weight;
        if (_values > LevelParser::MaxValues)
            throw FormatError{event.Line, "the pack holds more than " +
                                              std::to_string(LevelParser::MaxValues) + " values"};
    }

    // The next entry of the mapping whose start has been read, or none at its end. Only
    // entries whose key is a plain text the format knows come out (values of keys the format
    // never uses are skipped without replaying their aliases); null values ("key:" or
    // "key: ~") are skipped as if the key were absent; keys that are not texts are skipped
    // with their values.
    std::optional<std::pair<std::string, Event>> NextEntry()
    {
        for (;;)
        {
            const Event keyEvent = _events.Next(true);
            if (keyEvent.Kind == EventKind::MappingEnd) return std::nullopt;
            Count(keyEvent);
            if (keyEvent.Kind != EventKind::Scalar || keyEvent.Null)
            {
                _events.Skip(keyEvent);
                _events.Skip(_events.Next(false));
                continue;
            }
            std::string key(keyEvent.Text);
            const Event first = _events.Next(false);
            if (!IsKnownKey(key))
            {
                _events.Skip(first);
                continue;
            }
            const Event value = _events.Resolve(first);
            if (value.Kind == EventKind::Scalar && value.Null) continue;
            return std::pair<std::string, Event>(std::move(key), value);
        }
    }

    // Goes through the entries of the mapping whose start has been read. `handle(key, value)`
    // reads a value (see NextEntry) and returns false for a key it does not know there, whose
    // value is then skipped.
    template <typename Handle> void ReadEntries(Handle handle)
    {
        while (std::optional<std::pair<std::string, Event>> entry = NextEntry())
            if (!handle(entry->first, entry->second)) _events.Skip(entry->second);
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
        Count(event, 1 + PointWeight);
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

// Runs `read` and turns whatever it throws into the failure's text.
template <typename Read> Base::Failure Guarded(Read read)
{
    std::string error;
    try
    {
        read();
        return std::nullopt;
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
    return Data::PrintableText(error);
}

} // namespace

std::string LevelFormat::LineText(int line, const std::string& what)
{
    return "line " + std::to_string(line > 0 ? line : 1) + ": " + what;
}

Base::Result<std::string> LevelFormat::LoadResource(const std::string& filePath)
{
    using TextResult = Base::Result<std::string>;
    const LevelsSettings& settings = LevelFormat::Settings();
    if (settings.Host == nullptr) return TextResult::Fail("no resources to load " + filePath + " from");
    std::optional<std::string> text;
    try
    {
        text = settings.Host->ReadTextResource(filePath);
    }
    catch (const std::exception& e)
    {
        return TextResult::Fail("cannot load the resource " + filePath + ": " + e.what());
    }
    if (!text) return TextResult::Fail("no resource " + filePath);
    if (text->size() > LevelParser::MaxFileBytes)
        return TextResult::Fail("the resource " + filePath + " is too large");
    return TextResult::Ok(std::move(*text));
}

Base::Result<LevelParser::LevelPackSer> LevelParser::ParseLevelPackSer(const std::string& fileText)
{
    std::optional<LevelPackSer> result;
    std::vector<LevelSer> levels;
    const Base::Failure failure = Guarded(
        [&]
        {
            PackReader reader(fileText, [&](LevelSer&& level, int) { levels.push_back(std::move(level)); });
            reader.OnLevelsRestart = [&] { levels.clear(); };
            result = reader.ReadPack();
            if (result->Levels) *result->Levels = std::move(levels);
        });
    if (failure) return Base::Result<LevelPackSer>::Fail(*failure);
    return Base::Result<LevelPackSer>::Ok(std::move(*result));
}

// Each level becomes its record as soon as it is read. The first level that does not convert
// is remembered, and reading goes on so that a fault of the text itself further on is the one
// reported, as it would be if the text had been parsed first.
struct LevelParser::PackReading::State
{
    explicit State(std::string text) : Text(std::move(text)) {}

    std::string Text;
    std::vector<Level> Levels;
    std::string LevelError;
    std::optional<PackReader> Reader;
    std::optional<LevelPackSer> Ser;
    Base::Failure Failure;
    bool Done = false;
};

LevelParser::PackReading::PackReading(std::string fileText)
    : _state(std::make_unique<State>(std::move(fileText)))
{
}

LevelParser::PackReading::~PackReading() = default;

const std::string& LevelParser::PackReading::Text() const
{
    return _state->Text;
}

bool LevelParser::PackReading::Step(int levels)
{
    State& s = *_state;
    if (s.Done) return true;
    // Every step reads on by one level at least.
    levels = std::max(levels, 1);
    s.Failure = Guarded(
        [&]
        {
            if (!s.Reader)
            {
                s.Reader.emplace(s.Text,
                                 [&s](LevelSer&& level, int number)
                                 {
                                     if (!s.LevelError.empty()) return;
                                     auto record = LevelFormat::ToLevel(std::move(level), number);
                                     if (record)
                                         s.Levels.push_back(std::move(*record));
                                     else
                                         s.LevelError = record.Error();
                                 });
                s.Reader->OnLevelsRestart = [&s]
                {
                    s.Levels.clear();
                    s.LevelError.clear();
                };
            }
            if (s.Reader->Step(levels))
            {
                s.Ser = s.Reader->Take();
                s.Done = true;
            }
        });
    if (s.Failure) s.Done = true;
    if (s.Done) s.Reader.reset();
    return s.Done;
}

Base::Result<LevelPack> LevelParser::PackReading::Take()
{
    using PackResult = Base::Result<LevelPack>;
    State& s = *_state;
    if (s.Failure) return PackResult::Fail(*s.Failure);
    if (!s.Done || !s.Ser) return PackResult::Fail("line 1: the pack has not been read to its end");
    if (!s.LevelError.empty()) return PackResult::Fail(Data::PrintableText(s.LevelError));
    try
    {
        auto pack = LevelFormat::ToLevelPack(std::move(*s.Ser), std::move(s.Levels));
        if (!pack) return PackResult::Fail(Data::PrintableText(pack.Error()));
        return pack;
    }
    catch (const std::exception& e)
    {
        return PackResult::Fail(
            Data::PrintableText(std::string("line 1: cannot read the pack: ") + e.what()));
    }
}

Base::Result<LevelPack> LevelParser::DeserializeLevelPack(const std::string& fileText)
{
    PackReading reading(fileText);
    while (!reading.Step(std::numeric_limits<int>::max()))
    {
    }
    return reading.Take();
}

Base::Result<LevelPack> LevelParser::ReadLevelPackFile(const std::string& filePath)
{
    const auto read = SafeFile::Read(filePath, MaxFileBytes);
    if (!read) return Base::Result<LevelPack>::Fail(read.Error());
    return DeserializeLevelPack(*read);
}

Base::Result<LevelPack> LevelParser::DeserializeLevelPackDef(const std::string& filePath)
{
    const auto text = LevelFormat::LoadResource(filePath);
    if (!text) return Base::Result<LevelPack>::Fail(text.Error());
    return DeserializeLevelPack(*text);
}

} // namespace Core::Game
