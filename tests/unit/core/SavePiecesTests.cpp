// The save's text joined from each level's text kept between saves: after any run of changes it
// is the text of the whole pack made afresh, byte for byte, and so is the saved file.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelPieces.h"
#include "core/format/LevelsSettings.h"
#include "core/records/LevelList.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"

using Core::Data::Direction;
using Core::Game::Level;
using Core::Game::LevelList;
using Core::Game::LevelPack;
using Core::Game::LevelPackInfo;
using Core::Game::LevelParser;
using Core::Game::Levels;
using Core::Game::LevelsSettings;
using Core::Game::LevelFormat::LevelPieces;

namespace
{

// Level n with `moves` moves made and `best` as its best score; every third one has a tutorial,
// every fourth a name that needs quotes and escapes.
Level MakeLevel(int n, std::int64_t moves = 0, std::int64_t best = 0, std::string name = "")
{
    if (name.empty())
        name = n % 4 == 0 ? "关 \"" + std::to_string(n) + "\"\t\\" : "Level " + std::to_string(n);
    std::optional<std::vector<Core::Data::PointDir>> tutorial;
    if (n % 3 == 0) tutorial = std::vector<Core::Data::PointDir>{{{0, 0}, Direction::Right}};
    return Level(name, n % 2 == 0 ? "" : "about " + std::to_string(n), n, {{0, 0}, {2, 0}, {4, 0}},
                 {{{0, 0}, Direction::Right}}, {0, 0}, {4, 0}, Direction::None, moves, best, 0.25 * moves,
                 n % 2, tutorial);
}

LevelPack MakePack(int count, std::int32_t current = 0)
{
    std::vector<Level> levels;
    for (int n = 0; n < count; ++n)
        levels.push_back(MakeLevel(n));
    return LevelPack(LevelPackInfo{"Pieces", "", "1"}, current, std::move(levels), 2, 0);
}

std::string Joined(LevelPieces& pieces, const LevelPack& pack)
{
    auto text = pieces.CheckedText(pack);
    EXPECT_TRUE(text) << text.Error();
    return text ? *text : std::string();
}

} // namespace

TEST(SavePieces, EveryChangeGivesTheWholeTextMadeAfresh)
{
    // One set of pieces follows the pack through a run of changes, as a session's saves do.
    const std::size_t chunk = LevelList::ChunkSize;
    LevelPack pack = MakePack(static_cast<int>(3 * chunk + 5));
    LevelPieces pieces;
    struct Step
    {
        const char* What;
        void (*Change)(LevelPack&);
    };
    const Step steps[] = {
        {"nothing changed", [](LevelPack&) {}},
        {"a move in the first level", [](LevelPack& p) { p.SetLevel(0, MakeLevel(0, 1)); }},
        {"another move there", [](LevelPack& p) { p.SetLevel(0, MakeLevel(0, 2)); }},
        {"a win in the last, short chunk",
         [](LevelPack& p)
         {
             const auto last = p.Levels().size() - 1;
             p.SetLevel(last, MakeLevel(static_cast<int>(last), 0, 7));
         }},
        {"a level set back to its first record", [](LevelPack& p) { p.SetLevel(0, MakeLevel(0)); }},
        {"an equal record put in its place", [](LevelPack& p) { p.SetLevel(40, MakeLevel(40)); }},
        {"a name that needs single quotes",
         [](LevelPack& p) { p.SetLevel(33, MakeLevel(33, 0, 0, "\"\"\"a\\b\"")); }},
        {"two levels of one chunk",
         [](LevelPack& p)
         {
             p.SetLevel(64, MakeLevel(64, 3));
             p.SetLevel(65, MakeLevel(65, 4, 2));
         }},
        {"the pack's own fields",
         [](LevelPack& p)
         {
             p.SetCurrentLevelNum(65);
             p.SetAdCount(0);
             p.SetLockMaxLevel(66);
         }},
        {"a shorter pack", [](LevelPack& p) { p = MakePack(40, 3); }},
        {"a longer pack", [](LevelPack& p) { p = MakePack(200, 1); }},
        {"a level of the longer pack", [](LevelPack& p) { p.SetLevel(199, MakeLevel(199, 9, 9)); }},
        {"one level", [](LevelPack& p) { p = MakePack(1); }},
        {"no levels", [](LevelPack& p) { p = MakePack(0); }},
        {"levels again", [](LevelPack& p) { p = MakePack(70); }},
    };
    for (const auto& step : steps)
    {
        step.Change(pack);
        EXPECT_EQ(Joined(pieces, pack), LevelParser::ToYaml(pack)) << "after " << step.What;
    }
    // Pieces forgotten are made again.
    pieces.Clear();
    EXPECT_EQ(Joined(pieces, pack), LevelParser::ToYaml(pack));
}

TEST(SavePieces, APackTooBigIsRefusedAsTheWholeTextRefusesIt)
{
    // A name long enough that the file would pass the reader's size limit.
    LevelPack pack = MakePack(3);
    pack.SetLevel(1, MakeLevel(1, 0, 0, std::string(LevelParser::MaxFileBytes, 'x')));
    LevelPieces pieces;
    const auto joined = pieces.CheckedText(pack);
    const auto whole = LevelParser::WritableText(pack);
    ASSERT_FALSE(joined);
    ASSERT_FALSE(whole);
    EXPECT_EQ(joined.Error(), whole.Error());
    // The pieces are let go with it, and the pack made small again is written.
    pack.SetLevel(1, MakeLevel(1));
    EXPECT_EQ(Joined(pieces, pack), LevelParser::ToYaml(pack));
}

TEST(SavePieces, TheSavedFileIsTheWholeTextAfterEverySave)
{
    for (const bool synchronous : {true, false})
    {
        SCOPED_TRACE(synchronous ? "saves on the caller's thread" : "saves on the writer thread");
        QuorletTest::TempFolder folder;
        QuorletTest::RecordingHost host;
        host.Resources[Levels::BeginnerLevels] = LevelParser::ToYaml(MakePack(70));
        LevelsSettings settings;
        settings.PersistentDataPath = folder.Path();
        settings.Host = &host;
        settings.SynchronousSave = synchronous;
        ASSERT_TRUE(Levels::Init(settings)) << Levels::InitError();
        const std::vector<std::pair<int, bool>> saves = {{0, false},  {0, true},  {1, false}, {69, true},
                                                         {40, false}, {1, false}, {2, true}};
        std::int64_t moves = 0;
        for (const auto& [level, win] : saves)
        {
            ++moves;
            Levels::SaveLevel(MakeLevel(level, moves, win ? moves : 0), win);
            LevelParser::FinishWrites();
            EXPECT_EQ(QuorletTest::ReadFile(folder / "SavedLevels.yaml"),
                      LevelParser::ToYaml(Levels::CurrentLevels()))
                << "after the save of level " << level;
        }
        Levels::Shutdown();
        EXPECT_TRUE(host.Warnings().empty());
    }
}
