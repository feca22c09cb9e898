#pragma once

// The event walk of the level reader: libyaml's events of the first document, one at a time,
// with the limits that keep a hostile file's memory and work bounded.
//
// libyaml's event parser never builds a tree; the walk hands out each event as it comes and
// keeps nothing but what aliases need:
//   - nesting is cut off at LevelParser::MaxDepth, before libyaml's own stacks can grow with it;
//   - aliases are replayed from a compact recording of the anchored nodes (an event is 16 bytes
//     and the texts are kept once), which holds at most LevelParser::MaxValues events, and every
//     replayed event counts against MaxValues too, so a small file cannot multiply the work.
// A text that is not YAML is reported as a FormatError with its line, in words a level
// designer can act on (a tab, a control character, bytes that are not UTF-8).
//
// Internal to the level file format: only LevelReader.cpp uses it.

#include <yaml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Core::Game::LevelFormat
{

// A reason the text is not a level pack, with the line (from 1) it was found on. Thrown inside
// the reader only; its public functions turn it into an error text.
struct FormatError
{
    int Line;
    std::string What;
};

// A short, printable quote of a value from the file for an error message.
std::string Quote(std::string_view text);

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

// libyaml's events of the first document, with aliases replayed from the anchored nodes.
class EventSource
{
public:
    explicit EventSource(const std::string& text);
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    ~EventSource();

    // The next event. With `expand`, an alias is replaced by the events of its node; without,
    // it is returned as it is (for values that are skipped, which need not be replayed).
    Event Next(bool expand);

    // An alias replaced by the events of its node; any other event as it is.
    Event Resolve(const Event& event);

    // Reads past the rest of the value that starts with `first`.
    void Skip(const Event& first);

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

    [[noreturn]] void ThrowParserError();

    void Record(const Event& event);

    // Starts the anchored node `name` with the event that is about to be recorded.
    void BeginAnchor(const unsigned char* name, bool complete);

    Event Parse();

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

} // namespace Core::Game::LevelFormat
