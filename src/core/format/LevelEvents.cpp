// The event walk of the level reader (see LevelEvents.h).

#include "core/format/LevelEvents.h"

#include <cstdio>
#include <new>

#include "core/data/PrintableText.h"
#include "core/format/LevelParser.h"

namespace Core::Game::LevelFormat
{

namespace
{

// The spellings of a YAML null, matched exactly: a mixed form such as nULL stays text. Parse asks
// this only for plain, untagged scalars, so a quoted 'null' is a string.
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

} // namespace

std::string Quote(std::string_view text)
{
    // The limit counts bytes of the input before escaping, so the quoted result can be longer than
    // 40 characters.
    constexpr std::size_t MaxQuote = 40;
    std::string out = "'" + Data::PrintableText(text.substr(0, MaxQuote));
    if (text.size() > MaxQuote) out += "...";
    return out + "'";
}

// libyaml reads the caller's bytes in place and makes no copy, so `text` must outlive this object
// and stay unchanged.
EventSource::EventSource(const std::string& text) : _text(text)
{
    if (yaml_parser_initialize(&_parser) == 0) throw std::bad_alloc();
    yaml_parser_set_input_string(&_parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

EventSource::~EventSource()
{
    // The flag is false before the first event and after a failed parse, so only an event that is
    // really held is released.
    if (_haveEvent) yaml_event_delete(&_event);
    yaml_parser_delete(&_parser);
}

// The next event. With `expand`, an alias is replaced by the events of its node; without,
// it is returned as it is (for values that are skipped, which need not be replayed).
Event EventSource::Next(bool expand)
{
    // Loops because a finished replay and an expanded alias yield no event themselves; the next
    // source is then asked.
    for (;;)
    {
        Event event;
        // Replays go before the parser: the events of an alias's node must all be delivered before
        // the text after the alias is read on.
        if (!_replays.empty())
        {
            // The last replay is the innermost. An alias within a replayed node pushes another
            // one, and when that range ends the outer replay goes on from its own Position.
            Replay& replay = _replays.back();
            if (replay.Position == replay.End)
            {
                _replays.pop_back();
                continue;
            }
            const Recorded recorded = _recorded[replay.Position++];
            // The count runs over the whole pack and is not reset per alias. Nested aliases
            // multiply: ten aliases to a node that itself holds ten make a hundred replays from a
            // few lines of text.
            if (++_replayed > LevelParser::MaxValues)
                throw FormatError{recorded.Line, "the pack's aliases repeat more than " +
                                                     std::to_string(LevelParser::MaxValues) + " values"};
            event.Kind = recorded.Kind;
            event.Null = recorded.Null;
            event.Line = recorded.Line;
            // For an alias, Offset holds the index of its anchor instead of a place in _texts (see
            // Record).
            if (recorded.Kind == EventKind::Alias)
                event.Anchor = recorded.Offset;
            else
                event.Text = std::string_view(_texts).substr(recorded.Offset, recorded.Size);
        }
        else
            event = Parse();
        if (event.Kind == EventKind::Alias && expand)
        {
            // Parse refuses an alias to a node that is still open, so End is set here and a replay
            // cannot contain itself.
            const Anchored& anchored = _anchored[event.Anchor];
            _replays.push_back({anchored.Begin, anchored.End});
            continue;
        }
        return event;
    }
}

// An alias replaced by the events of its node; any other event as it is.
Event EventSource::Resolve(const Event& event)
{
    if (event.Kind != EventKind::Alias) return event;
    const Anchored& anchored = _anchored[event.Anchor];
    _replays.push_back({anchored.Begin, anchored.End});
    // The replay just pushed is read first, so this returns the first event of the node; later
    // calls to Next deliver the rest.
    return Next(true);
}

// Reads past the rest of the value that starts with `first`.
void EventSource::Skip(const Event& first)
{
    // A scalar or an unexpanded alias is a whole value in one event, so nothing is left to read.
    if (!first.IsStart()) return;
    std::size_t depth = 1;
    while (depth > 0)
    {
        // Skipped values still pass through Parse, which records any anchors in them, so a later
        // alias to a skipped node works. An unexpanded alias leaves the depth as it is.
        const Event event = Next(false);
        if (event.IsStart())
            ++depth;
        else if (event.IsEnd())
            --depth;
        else if (event.Kind == EventKind::End)
            throw FormatError{event.Line, "the pack ends inside a list or mapping"};
    }
}

void EventSource::ThrowParserError()
{
    const std::string problem = _parser.problem != nullptr ? _parser.problem : "not valid YAML";
    switch (_parser.error)
    {
    // Running out of memory is not the file's fault, so it is not reported as a format error.
    case YAML_MEMORY_ERROR:
        throw std::bad_alloc();
    case YAML_READER_ERROR:
    {
        const int line = LineOfOffset(_text, _parser.problem_offset);
        const int value = _parser.problem_value;
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(value) & 0xffu);
        // NUL is a control character too, so it is tested before the general case to get its own
        // message.
        if (value == 0)
            throw FormatError{line, "the file holds a NUL byte (0x00), which a level file cannot hold"};
        if (problem == "control characters are not allowed")
            throw FormatError{line, std::string("the file holds the control character ") + byte +
                                        ", which a level file cannot hold"};
        if (problem.find("UTF-8") != std::string::npos)
            throw FormatError{line, std::string("the file is not UTF-8 text (") + problem + " " + byte + ")"};
        throw FormatError{line, "the file is not text that YAML can read (" + problem + ")"};
    }
    default:
    {
        // libyaml counts lines from 0, messages from 1.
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

// Appends one event to the log that aliases replay. The limit covers all anchored nodes together.
void EventSource::Record(const Event& event)
{
    if (_recorded.size() >= LevelParser::MaxValues)
        throw FormatError{event.Line, "anchored nodes hold more than " +
                                          std::to_string(LevelParser::MaxValues) + " values"};
    // The fourth field is Offset: it takes the anchor index, which matters for an alias. A scalar
    // overwrites it below with the place of its text, copied because the parser's own text goes
    // with its event.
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
void EventSource::BeginAnchor(const unsigned char* name, bool complete)
{
    // Must run before Record, as Begin is the index the coming event will get. A reused name
    // points to the newest node; earlier aliases keep their index and so their older node.
    const auto index = static_cast<std::uint32_t>(_anchored.size());
    Anchored anchored;
    anchored.Begin = static_cast<std::uint32_t>(_recorded.size());
    anchored.Complete = complete;
    _anchored.push_back(anchored);
    _anchorNames[reinterpret_cast<const char*>(name)] = index;
    // _depth already counts this node's own start, so the end event met at the same depth is the
    // one that closes it.
    if (!complete) _open.push_back({index, _depth});
}

Event EventSource::Parse()
{
    // Once the document has ended, each further call gives End again with the same line, and the
    // parser is not touched.
    if (_finished) return Event{EventKind::End, false, _endLine, {}, 0};
    for (;;)
    {
        if (_haveEvent)
        {
            // The previous event is released only now, because the Text handed out with it points
            // into its memory. A caller that needs the text longer must copy it.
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
            // The name is known as soon as its node begins, so an alias within that node is found
            // here but has no end yet; replaying it would never finish.
            if (!_anchored[found->second].Complete)
                throw FormatError{event.Line, "the alias *" + Quote(name) + " stands inside its own node"};
            event.Kind = EventKind::Alias;
            event.Anchor = found->second;
            // Recorded as an alias, not as the events it stands for, which keeps the log small;
            // Next expands it during the replay.
            if (!_open.empty()) Record(event);
            return event;
        }
        case YAML_SCALAR_EVENT:
        {
            const auto& scalar = _event.data.scalar;
            event.Kind = EventKind::Scalar;
            event.Text = std::string_view(reinterpret_cast<const char*>(scalar.value), scalar.length);
            event.Null =
                scalar.style == YAML_PLAIN_SCALAR_STYLE && scalar.tag == nullptr && IsNullText(event.Text);
            if (scalar.anchor != nullptr)
            {
                // A scalar is complete at once, with a range of one event. Inside an open anchored
                // node this single record serves both ranges.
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
            // The anchor is opened first, so the test below finds it open and records the node's
            // own start event.
            if (anchor != nullptr) BeginAnchor(anchor, false);
            if (!_open.empty()) Record(event);
            return event;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            event.Kind =
                _event.type == YAML_SEQUENCE_END_EVENT ? EventKind::SequenceEnd : EventKind::MappingEnd;
            // The end event is recorded before End is set, so the range includes it. For `&a [1,
            // 2]` as the first anchor, the log holds start, 1, 2, end: Begin is 0 and End is 4.
            if (!_open.empty()) Record(event);
            while (!_open.empty() && _open.back().Depth == _depth)
            {
                Anchored& anchored = _anchored[_open.back().Index];
                anchored.End = static_cast<std::uint32_t>(_recorded.size());
                anchored.Complete = true;
                _open.pop_back();
            }
            // Lowered only after the loop above, which compares against the depth of the node
            // being closed.
            --_depth;
            return event;
        }
    }
}

} // namespace Core::Game::LevelFormat
