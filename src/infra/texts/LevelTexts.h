#pragma once
// The levels' names and descriptions in each language, by level number, from the shipped text
// resource "Texts/LevelTexts" (JSON):
//
//   {"levels": [{"level": 0,
//                "en": {"name": "First Steps", "description": "Swipe away from an arc ..."},
//                "zh": {"name": "第一步", "description": "..."}}, ...]}
//
// The pack keeps its own names (they are what the saved copy and the analytics values carry);
// this table only changes what is shown. An entry speaks for a level only while the pack's own
// name is the entry's English name, so a different pack, or one reordered, shows its own names
// rather than someone else's translations.

#include "base/Result.h"
#include "infra/texts/GameTexts.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Game
{
class Level;
}

class LevelTexts
{
public:
    static constexpr std::string_view ResourcePath = "Texts/LevelTexts";
    // Limits on the file's contents: a level number, and one name or description in bytes.
    static constexpr int MaxLevels = 10000;
    static constexpr std::size_t MaxTextBytes = 1024;

    struct Entry
    {
        bool Known = false;
        std::array<std::string, GameLanguageCount> Name;
        std::array<std::string, GameLanguageCount> Description;
    };

    // Reads the table, replacing the one held; on failure the table held is emptied and the
    // message says what was wrong. Returns how many levels it names.
    static Base::Result<std::size_t> Load(std::string_view json);
    static void Clear() { _entries.clear(); }

    // The level's name and description to show, in the game's language now (or the one given):
    // the table's when it knows the level under `packName`, else the pack's own.
    static std::string Name(int number, std::string_view packName);
    static std::string Name(int number, std::string_view packName, GameLanguage language);
    static std::string Description(int number, std::string_view packName, std::string_view packDescription);
    static std::string Description(int number, std::string_view packName, std::string_view packDescription,
                                   GameLanguage language);

    // The same for a level record (its number, name and description), as captions show it.
    static std::string Name(const Core::Game::Level& level);
    static std::string Description(const Core::Game::Level& level);

    // The entry for a level number (an empty one when the table has none).
    static const Entry& At(int number);
    static std::size_t Count() { return _entries.size(); }

private:
    static const Entry* Match(int number, std::string_view packName);
    static inline std::vector<Entry> _entries;
};
