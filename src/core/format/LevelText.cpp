// The YAML text of a level pack as the game writes it (see LevelText.h).

#include "core/format/LevelText.h"

#include <charconv>
#include <cmath>

#include "core/data/DirectionExtensions.h"
#include "core/data/RealText.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game::LevelFormat
{

using Data::Direction;
using Data::DirectionExtensions;

namespace
{

// Also marks a malformed byte. A genuine U+FFFD in the text comes back from NextCodePoint with
// length 3, the marker with length 1, and Text tells them apart by that.
constexpr char32_t Replacement = 0xFFFD;

// The code point that starts at `at` and its length in bytes; a byte that starts no well-formed
// sequence stands alone as U+FFFD.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text, std::size_t at)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons and shifts.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // The top bits of the lead byte give the length, and `least` is the smallest code point that
    // needs that length. For C3 A9: 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 is 0xE9, two bytes
    // long.
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    }
    else
        return {Replacement, 1};
    // A sequence cut off by the end of the text must be caught before the loop reads past it.
    if (at + length > text.size()) return {Replacement, 1};
    for (std::size_t i = 1; i < length; ++i)
    {
        // Only the lead byte is given up, so the scan resumes right behind it: in C3 41 the C3 is
        // malformed and the 41 is still read as "A".
        if ((byte(at + i) & 0xC0) != 0x80) return {Replacement, 1};
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80), values above the Unicode range, and
    // surrogates.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {Replacement, 1};
    return {value, length};
}

// Characters written as an escape in double quotes (besides the quote and the backslash): the
// control characters, DEL, the C1 range and the no-break space, the byte-order mark and the
// two non-characters, none of which a YAML file may hold as they are, or which would not read
// back the same.
bool NeedsEscape(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF;
}

// "\xNN", "\uNNNN" or "\UNNNNNNNN", or the short form of a common control character.
std::string EscapeOf(char32_t c)
{
    switch (c)
    {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    default:
        break;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\\";
    int digits = 8;
    if (c < 0xFF)
    {
        out += 'x';
        digits = 2;
    }
    else if (c < 0xFFFF)
    {
        out += 'u';
        digits = 4;
    }
    else
        out += 'U';
    // Takes the highest four bits first: 0x1B with two digits gives "1", then "b".
    for (; digits > 0; --digits)
        out += Hex[(c >> (4 * (digits - 1))) & 0xF];
    return out;
}

// NaN and the infinities take YAML's own spellings, so ShortestRealText gets finite values only.
std::string RealText(double value)
{
    if (std::isnan(value)) return ".nan";
    if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
    return Data::ShortestRealText(value);
}

} // namespace

// All output passes through here, which is why a measuring run and a writing run arrive at the
// same byte count.
void LevelText::Put(std::string_view text)
{
    _bytes += text.size();
    if (_out != nullptr) _out->append(text);
}

// Walks the text twice: first to choose the quotes, then to write. The text say "hi" has two
// double quotes and no single one, so it goes in single quotes; a tie goes in double quotes.
void LevelText::Text(std::string_view text)
{
    std::size_t doubleQuoteEscapes = 0;
    std::size_t singleQuotes = 0;
    bool escapes = false;
    for (std::size_t at = 0; at < text.size();)
    {
        const auto [c, length] = NextCodePoint(text, at);
        at += length;
        if (c == '"' || c == '\\')
            ++doubleQuoteEscapes;
        else if (c == '\'')
            ++singleQuotes;
        else if (NeedsEscape(c))
            escapes = true;
    }
    if (!escapes && doubleQuoteEscapes > singleQuotes)
    {
        // Single quotes hold every printable character as it is and double only themselves.
        Put("'");
        std::size_t run = 0;
        for (std::size_t at = 0; at < text.size(); ++at)
        {
            // Each piece ends with the quote it found, and the extra Put doubles it: "it's" with
            // its double quotes becomes '"it''s"'. Going byte by byte is enough, as no byte of a
            // multi-byte UTF-8 character equals a quote.
            if (text[at] != '\'') continue;
            Put(text.substr(run, at + 1 - run));
            Put("'");
            run = at + 1;
        }
        Put(text.substr(run));
        Put("'");
        return;
    }
    Put("\"");
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size();)
    {
        const auto [c, length] = NextCodePoint(text, at);
        // Length 1 means a malformed byte, which is written as the three bytes of U+FFFD; a
        // genuine U+FFFD is copied with its run.
        const bool replaced = c == Replacement && length == 1 && static_cast<unsigned char>(text[at]) >= 0x80;
        // `run` is the start of what is not yet written, so plain stretches go out in one piece
        // and only the exceptions are written apart.
        if (c == '"' || c == '\\' || NeedsEscape(c) || replaced)
        {
            Put(text.substr(run, at - run));
            if (c == '"')
                Put("\\\"");
            else if (c == '\\')
                Put("\\\\");
            else if (replaced)
                Put("\xef\xbf\xbd");
            else
                Put(EscapeOf(c));
            run = at + length;
        }
        at += length;
    }
    Put(text.substr(run));
    Put("\"");
}

// Within a level the first key written takes the dash and later ones take spaces, whichever entry
// that first one is, since entries with default values are skipped. Outside a level `indent`
// applies. Only the key is counted here; the caller counts its value.
void LevelText::Key(std::string_view indent, std::string_view key)
{
    if (!_levelIndent.empty())
    {
        Put(_levelIndent);
        _levelIndent = "    ";
    }
    else
        Put(indent);
    Put(key);
    Put(":");
    Count(1);
}

void LevelText::TextEntry(std::string_view indent, std::string_view key,
                          const std::optional<std::string>& text)
{
    if (!text || text->empty()) return;
    Key(indent, key);
    Put(" ");
    Text(*text);
    Put("\n");
    Count(1);
}

// Zero is left out. The longest 64-bit value has 20 characters with its sign, so the buffer
// suffices; to_chars adds no terminator, hence the view with an explicit length.
void LevelText::IntEntry(std::string_view indent, std::string_view key, std::int64_t value)
{
    if (value == 0) return;
    Key(indent, key);
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Put(" ");
    Put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    Put("\n");
    Count(1);
}

// Counts one for the list, one for each number and the extra PointWeight, so [3, 4] adds 3 +
// PointWeight.
void LevelText::Point(const std::vector<std::int32_t>& numbers)
{
    Count(1 + PointWeight + numbers.size());
    Put("[");
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0) Put(", ");
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, numbers[i]);
        Put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    Put("]");
}

// An absent list writes nothing, an empty one writes "[]" after its key. The difference matters
// for arcs, because MakeLevel refuses a level whose arcs are absent.
void LevelText::PointDirs(std::string_view indent, std::string_view key,
                          const std::optional<std::vector<LevelParser::PointDirSer>>& list)
{
    if (!list) return;
    Key(indent, key);
    Count(1);
    if (list->empty())
    {
        Put(" []\n");
        return;
    }
    Put("\n");
    for (const auto& item : *list)
    {
        Count(1);
        Put(indent);
        Put("  - {");
        if (item.Parent)
        {
            Put("parent: ");
            Count(1);
            Point(*item.Parent);
        }
        if (item.Direction != Direction::None)
        {
            // The comma belongs only after a parent. An entry with neither field comes out as {}.
            Put(item.Parent ? ", direction: " : "direction: ");
            Put(DirectionExtensions::ToString(item.Direction));
            Count(2);
        }
        Put("}\n");
    }
}

void LevelText::Level(const LevelParser::LevelSer& level)
{
    Count(1 + LevelWeight);
    constexpr std::string_view In = "    ";
    // Arms the dash for the first key; this must precede every entry of the level.
    _levelIndent = "  - ";
    TextEntry(In, "name", level.Name);
    TextEntry(In, "description", level.Description);
    IntEntry(In, "moves", level.Moves);
    IntEntry(In, "movesBestScore", level.MovesBestScore);
    // A zero of either sign is left out, as -0.0 compares equal to 0.0.
    if (level.TimeElapsed != 0.0 || std::isnan(level.TimeElapsed))
    {
        Key(In, "timeElapsed");
        Put(" ");
        Put(RealText(level.TimeElapsed));
        Put("\n");
        Count(1);
    }
    IntEntry(In, "winCount", level.WinCount);
    if (level.Nodes)
    {
        Key(In, "nodes");
        Put(" [");
        for (std::size_t i = 0; i < level.Nodes->size(); ++i)
        {
            if (i > 0) Put(", ");
            Point((*level.Nodes)[i]);
        }
        Put("]\n");
    }
    PointDirs(In, "arcs", level.Arcs);
    // Pointers avoid copying the lists. The first pair fixes the element type, to which the
    // second, in bare braces, converts.
    for (const auto& [key, point] :
         {std::pair{"startNode", &level.StartNode}, {"finalNode", &level.FinalNode}})
    {
        if (!*point) continue;
        Key(In, key);
        Put(" ");
        Point(**point);
        Put("\n");
    }
    if (level.StartPull != Direction::None)
    {
        Key(In, "startPull");
        Put(" ");
        Put(DirectionExtensions::ToString(level.StartPull));
        Put("\n");
        Count(1);
    }
    PointDirs(In, "tutorial", level.Tutorial);
    // The dash is still pending, so no key was written. The empty mapping keeps the level's place
    // in the list; without it, later levels would move up by one.
    if (_levelIndent == "  - ") Put("  - {}\n");
    // Cleared so that the pack's keys after the list, such as adCount, start at their own indent
    // again.
    _levelIndent = {};
}

// The two flags keep an absent list (no key at all) apart from an empty one ("levels: []"). `each`
// is called only when there are levels to write.
template <typename EachLevel>
void LevelText::PackWith(const LevelParser::LevelPackSer& fields, bool hasLevels, bool noLevels,
                         EachLevel each)
{
    const std::size_t start = _bytes;
    // With all three texts empty, TextEntry would write nothing and leave a bare "info:", which
    // YAML reads as null.
    if (fields.Info &&
        !(fields.Info->Title.empty() && fields.Info->Description.empty() && fields.Info->Version.empty()))
    {
        Key("", "info");
        Put("\n");
        TextEntry("  ", "title", fields.Info->Title);
        TextEntry("  ", "description", fields.Info->Description);
        TextEntry("  ", "version", fields.Info->Version);
    }
    IntEntry("", "currentLevel", fields.CurrentLevel);
    if (hasLevels)
    {
        Key("", "levels");
        if (noLevels)
            Put(" []\n");
        else
        {
            Put("\n");
            each();
        }
    }
    IntEntry("", "adCount", fields.AdCount);
    IntEntry("", "lockMaxLevel", fields.LockMaxLevel);
    // Compared with the start rather than with zero, as this object may have written text before.
    // The braces make a pack of defaults an empty mapping instead of an empty document.
    if (_bytes == start) Put("{}\n");
}

void LevelText::Pack(const LevelParser::LevelPackSer& pack)
{
    PackWith(pack, pack.Levels.has_value(), !pack.Levels || pack.Levels->empty(),
             [&]
             {
                 for (const auto& level : *pack.Levels)
                     Level(level);
             });
}

void LevelText::Pack(const LevelPack& pack)
{
    // One level's serialised form at a time: the pack is never held in another form.
    PackAround(pack,
               [&]
               {
                   for (const auto& level : pack.Levels())
                       Record(level);
               });
}

// Copies only the pack's own fields into a form, not its levels. The list counts as present even
// when empty, as ToLevelPack requires the key; `levels` is then not called.
void LevelText::PackAround(const LevelPack& pack, const std::function<void()>& levels)
{
    LevelParser::LevelPackSer fields;
    fields.Info = pack.PackInfo();
    fields.CurrentLevel = pack.CurrentLevelNum();
    fields.AdCount = pack.AdCount();
    fields.LockMaxLevel = pack.LockMaxLevel();
    PackWith(fields, true, pack.Levels().size() == 0, levels);
}

// The serialised form is a temporary, freed before the next level is written.
void LevelText::Record(const Game::Level& level)
{
    Level(LevelParser::LevelSer::Create(level));
}

// The text must be whole lines of a level, dash included, and `values` the count measured with it:
// nothing here looks inside the text. Its bytes are counted by Put.
void LevelText::Piece(std::string_view text, std::size_t values)
{
    Put(text);
    Count(values);
}

} // namespace Core::Game::LevelFormat
