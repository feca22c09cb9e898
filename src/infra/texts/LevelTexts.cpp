/*
 * Parses the JSON table of level texts and answers lookups from it, falling back to the pack's own
 * words. Load checks every entry and fills a static vector indexed by level number. The Name and
 * Description overloads all end in Match, which reads that vector through At and refuses an entry
 * whose English name differs from the pack's. Before a successful Load the vector is empty, so
 * callers simply get the pack's texts back.
 */
#include "infra/texts/LevelTexts.h"

#include "core/records/Level.h"

#include <nlohmann/json.hpp>

namespace
{

using nlohmann::json;

// One language's {name, description}; false with `error` set when it is not that.
bool ReadTexts(const json& node, std::string& name, std::string& description, std::string& error)
{
    if (!node.is_object())
    {
        error = "a language's texts must be an object with a name and a description";
        return false;
    }
    for (auto [key, out] : {std::pair{"name", &name}, std::pair{"description", &description}})
    {
        const auto it = node.find(key);
        if (it == node.end() || !it->is_string())
        {
            error = std::string("\"") + key + "\" is missing or not a text";
            return false;
        }
        *out = it->get<std::string>();
        // The limit counts UTF-8 bytes, not characters: at three bytes each, 341 Chinese
        // characters (1023 bytes) fit and 342 do not.
        if (out->size() > LevelTexts::MaxTextBytes)
        {
            error = std::string("\"") + key + "\" is longer than " +
                    std::to_string(LevelTexts::MaxTextBytes) + " bytes";
            return false;
        }
    }
    return true;
}

} // namespace

Base::Result<std::size_t> LevelTexts::Load(std::string_view text)
{
    _entries.clear();
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Base::Result<std::size_t>::Fail("not JSON");
    const auto levels = root.is_object() ? root.find("levels") : root.end();
    if (!root.is_object() || levels == root.end() || !levels->is_array())
        return Base::Result<std::size_t>::Fail("no \"levels\" list");
    // Entries are gathered here and moved into the table only after the last one passes, so a bad
    // entry halfway leaves no partial table.
    std::vector<Entry> entries;
    std::size_t index = 0;
    for (const json& item : *levels)
    {
        // This is the zero-based position in the list, which can differ from the level number.
        const std::string where = "entry " + std::to_string(index++);
        const auto number = item.is_object() ? item.find("level") : item.end();
        if (!item.is_object() || number == item.end() || !number->is_number_integer())
            return Base::Result<std::size_t>::Fail(where + ": no level number");
        // The range is checked in 64 bits before any narrowing; cut to 32 bits first, 4294967296
        // would pass as level 0.
        const auto level = number->get<std::int64_t>();
        if (level < 0 || level >= MaxLevels)
            return Base::Result<std::size_t>::Fail(where + ": level " + std::to_string(level) +
                                                   " is outside 0.." + std::to_string(MaxLevels - 1));
        const auto at = static_cast<std::size_t>(level);
        // Gaps stay as entries with Known false: levels 0 and 3 alone give four slots, so Count()
        // says 4 while Load returns 2. Growing comes before the reference below is taken, because
        // a resize can move the entries.
        if (at >= entries.size()) entries.resize(at + 1);
        Entry& entry = entries[at];
        if (entry.Known)
            return Base::Result<std::size_t>::Fail(where + ": level " + std::to_string(level) +
                                                   " is named twice");
        for (GameLanguage language : {GameLanguage::Chinese, GameLanguage::English})
        {
            const auto i = static_cast<std::size_t>(language);
            const std::string code(GameTexts::Code(language));
            const auto texts = item.find(code);
            // This wording stands when the language is absent; ReadTexts replaces it when the
            // texts are there but wrong.
            std::string error = "missing";
            if (texts == item.end() || !ReadTexts(*texts, entry.Name[i], entry.Description[i], error))
                return Base::Result<std::size_t>::Fail(where + " (level " + std::to_string(level) + "), \"" +
                                                       code + "\": " + error);
        }
        entry.Known = true;
    }
    _entries = std::move(entries);
    std::size_t known = 0;
    for (const Entry& entry : _entries)
        if (entry.Known) ++known;
    return Base::Result<std::size_t>::Ok(known);
}

const LevelTexts::Entry& LevelTexts::At(int number)
{
    // A static empty entry lets the function return a reference for any number, negative ones
    // included. A reference into the table itself lasts only until the next Load or Clear.
    static const Entry none;
    if (number < 0 || static_cast<std::size_t>(number) >= _entries.size()) return none;
    return _entries[static_cast<std::size_t>(number)];
}

const LevelTexts::Entry* LevelTexts::Match(int number, std::string_view packName)
{
    const Entry& entry = At(number);
    // The English name is the key whatever language is shown. Known is tested too, since a gap's
    // empty name would otherwise equal an empty pack name.
    if (!entry.Known || entry.Name[static_cast<std::size_t>(GameLanguage::English)] != packName)
        return nullptr;
    return &entry;
}

std::string LevelTexts::Name(int number, std::string_view packName)
{
    return Name(number, packName, GameTexts::Language());
}

std::string LevelTexts::Name(int number, std::string_view packName, GameLanguage language)
{
    const Entry* entry = Match(number, packName);
    return entry != nullptr ? entry->Name[static_cast<std::size_t>(language)] : std::string(packName);
}

std::string LevelTexts::Description(int number, std::string_view packName, std::string_view packDescription)
{
    return Description(number, packName, packDescription, GameTexts::Language());
}

std::string LevelTexts::Description(int number, std::string_view packName, std::string_view packDescription,
                                    GameLanguage language)
{
    // Only the name decides the match, so a pack description that differs from the table's English
    // one is still replaced.
    const Entry* entry = Match(number, packName);
    return entry != nullptr ? entry->Description[static_cast<std::size_t>(language)]
                            : std::string(packDescription);
}

std::string LevelTexts::Name(const Core::Game::Level& level)
{
    return Name(level.Number(), level.Name());
}

std::string LevelTexts::Description(const Core::Game::Level& level)
{
    return Description(level.Number(), level.Name(), level.Description());
}
