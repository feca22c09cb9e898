#pragma once

// The YAML text of a level pack as the game writes it, made by our own small emitter rather than
// a general one: the layout is fixed (block mappings, flow lists for points and arcs, texts in
// quotes), so the text can be written straight from the records, level by level, without a tree
// or a copy of the whole pack in another form.
//
// One walk serves two jobs, so they cannot disagree: with no output it only measures the text
// (its bytes, and the values the reader will count in it, see LevelParser::MaxValues), with an
// output it appends the text. A save measures first and refuses a pack whose text the reader
// would refuse, before any file is touched; then it reserves the exact size and writes once.
//
// Texts are written so that they never grow more than they must: double quotes with YAML's
// escapes, except that a text with more double quotes and backslashes than single quotes (and
// nothing else that needs an escape) goes in single quotes. Characters YAML does not allow in a
// file (control characters, DEL, U+FFFE, U+FFFF) are escaped one by one; everything else,
// Chinese included, is written as it is.
//
// Internal to the level file format: LevelWriter.cpp uses it, and the tests that hold its output
// to the general emitter's.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/format/LevelParser.h"
#include "core/records/LevelPack.h"

namespace Core::Game::LevelFormat
{

class LevelText
{
public:
    // Appends to `out`, or only measures when `out` is null.
    explicit LevelText(std::string* out) : _out(out) {}

    void Pack(const LevelParser::LevelPackSer& pack);
    void Pack(const LevelPack& pack);

    // The bytes written (or that would be) and the values the reader will count in them.
    std::size_t Bytes() const { return _bytes; }
    std::size_t Values() const { return _values; }

    // One text in the quotes it is written in (the level's name, say).
    void Text(std::string_view text);

    // The pack's fields around its level list, with `levels` called where the levels go; each
    // level is then written by Record, or by Piece from a LevelText of its own made earlier.
    // The text of a level does not depend on where it stands in the pack.
    void PackAround(const LevelPack& pack, const std::function<void()>& levels);
    void Record(const Game::Level& level);
    void Piece(std::string_view text, std::size_t values);

private:
    // The pack's fields around its level list, then each level from `levels`.
    template <typename EachLevel>
    void PackWith(const LevelParser::LevelPackSer& fields, bool hasLevels, bool noLevels, EachLevel each);

    void Put(std::string_view text);
    void Count(std::size_t values) { _values += values; }
    void Level(const LevelParser::LevelSer& level);
    void Key(std::string_view indent, std::string_view key);
    void TextEntry(std::string_view indent, std::string_view key, const std::optional<std::string>& text);
    void IntEntry(std::string_view indent, std::string_view key, std::int64_t value);
    void Point(const std::vector<std::int32_t>& numbers);
    void PointDirs(std::string_view indent, std::string_view key,
                   const std::optional<std::vector<LevelParser::PointDirSer>>& list);

    std::string* _out;
    std::size_t _bytes = 0;
    std::size_t _values = 0;
    std::string_view _levelIndent; // the next key of a level: "  - " for its first, then "    "
};

} // namespace Core::Game::LevelFormat
