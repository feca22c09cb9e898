// The writer and the reader agree: what the game reads it writes back and reads again, at the
// size of what it read; a pack at each of the reader's limits is written and read, and a pack
// past one is refused before any file is touched, the last good copy kept.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelText.h"
#include "core/store/Levels.h"

using Core::Data::Direction;
using Core::Data::Point;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelParser;
using Core::Game::Levels;
using Core::Game::LevelsSettings;
using Core::Game::LevelFormat::LevelText;

namespace
{

std::size_t ValuesOf(const LevelPack& pack)
{
    LevelText measure(nullptr);
    measure.Pack(pack);
    return measure.Values();
}

std::size_t BytesOf(const LevelPack& pack)
{
    LevelText measure(nullptr);
    measure.Pack(pack);
    return measure.Bytes();
}

Level Line(std::string name, std::size_t nodes, std::int64_t moves = 0)
{
    std::vector<Point> points;
    points.reserve(nodes);
    for (std::size_t i = 0; i < nodes; ++i)
        points.emplace_back(static_cast<std::int32_t>(2 * i), 0);
    const Point last = points.back();
    return Level(std::move(name), "", 0, std::move(points), {}, {0, 0}, last, Direction::None, moves, 0, 0.0,
                 0, std::nullopt);
}

// A one-level pack whose text the reader counts as exactly `values` values: a line of nodes
// (nine values each) and up to eight fields of two values each (key and value) for the rest.
LevelPack PackOfValues(std::size_t values)
{
    const std::size_t base = ValuesOf(LevelPack({}, 0, {Line("", 1)}, 0, 0));
    std::size_t nodes = 1 + (values - base) / 9;
    std::size_t rest = (values - base) % 9;
    if (rest % 2 == 1)
    {
        rest += 9; // nine values fewer in nodes, four and a half pairs more
        --nodes;
    }
    const std::size_t pairs = rest / 2;
    const auto on = [&](std::size_t field) { return pairs > field ? 1 : 0; };
    const Level line = Line("", nodes);
    const Level level(on(0) ? "n" : "", on(1) ? "d" : "", 0, line.Nodes(), {}, line.StartNode(),
                      line.FinalNode(), Direction::None, on(2), on(3), 0.0, on(4), std::nullopt);
    LevelPack pack({}, on(7), {level}, on(5), on(6));
    EXPECT_EQ(ValuesOf(pack), values);
    return pack;
}

LevelPack PackOfBytes(std::size_t bytes)
{
    const std::size_t base = BytesOf(LevelPack({}, 0, {Line("x", 2)}, 0, 0));
    return LevelPack({}, 0, {Line(std::string(1 + bytes - base, 'x'), 2)}, 0, 0);
}

} // namespace

TEST(LevelFileLimits, WhatTheGameReadsItWritesBackAtItsSizeAndReadsAgain)
{
    // Texts that used to grow when written (each escape doubling a quote, or every character
    // past ASCII written as \uXXXX) and a pack of ten thousand levels, which used to be past
    // the value limit: each is read, written by the game's writer and read again.
    const auto shipped =
        QuorletTest::ReadFile(std::string(QUORLET_ASSETS_DIR) + "/Levels/BeginnerLevels.yaml");
    ASSERT_TRUE(shipped);
    std::string tenThousand = "levels:\n";
    {
        const std::string levels = shipped->substr(shipped->find("levels:\n") + 8);
        const std::string body = levels.substr(0, levels.find("\nadCount"));
        for (int i = 0; i < 10000 / 60 + 1; ++i)
            tenThousand += body + "\n";
    }
    std::string delAndChinese;
    for (std::size_t i = 0; delAndChinese.size() < 13'500'000; ++i)
        delAndChinese += i % 2 == 0 ? "\\x7f" : "中";
    struct Case
    {
        const char* Name;
        std::string Text;
        double Growth; // how much larger the written text may be (the layout of the levels)
    };
    const std::vector<Case> cases = {
        {"a 9 MB name of double quotes",
         "levels:\n- name: '" + std::string(9u << 20, '"') + "'\n  nodes: [[0, 0], [2, 0]]\n  arcs: []\n",
         1.001},
        {"a 13.5 MB name of DEL and Chinese characters",
         "levels:\n- name: \"" + delAndChinese + "\"\n  nodes: [[0, 0], [2, 0]]\n  arcs: []\n", 1.001},
        {"ten thousand levels", tenThousand, 1.1},
    };
    QuorletTest::TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_LE(c.Text.size(), LevelParser::MaxFileBytes);
        const auto first = LevelParser::DeserializeLevelPack(c.Text);
        ASSERT_TRUE(first) << first.Error();
        const std::string path = folder / "written.yaml";
        ASSERT_FALSE(LevelParser::WriteLevelPackFile(*first, path));
        const auto written = QuorletTest::ReadFile(path);
        ASSERT_TRUE(written);
        EXPECT_LE(static_cast<double>(written->size()), static_cast<double>(c.Text.size()) * c.Growth);
        const auto again = LevelParser::ReadLevelPackFile(path);
        ASSERT_TRUE(again) << again.Error();
        ASSERT_EQ(again->Levels().size(), first->Levels().size());
        EXPECT_TRUE(again->Levels().front().Name() == first->Levels().front().Name());
        EXPECT_TRUE(LevelParser::ToYaml(*again) == *written);
    }
}

TEST(LevelFileLimits, APackAtEachLimitIsWrittenAndReadAndOnePastItIsRefused)
{
    struct Case
    {
        const char* Name;
        std::size_t (*Measure)(const LevelPack&);
        std::size_t Limit;
        LevelPack AtTheLimit;
        LevelPack PastIt;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"values", ValuesOf, LevelParser::MaxValues, PackOfValues(LevelParser::MaxValues),
         PackOfValues(LevelParser::MaxValues + 1), "values"},
        {"bytes", BytesOf, LevelParser::MaxFileBytes, PackOfBytes(LevelParser::MaxFileBytes),
         PackOfBytes(LevelParser::MaxFileBytes + 1), "bytes"},
    };
    QuorletTest::TempFolder folder;
    const std::string path = folder / "pack.yaml";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Measure(c.AtTheLimit), c.Limit);
        ASSERT_EQ(c.Measure(c.PastIt), c.Limit + 1);
        ASSERT_FALSE(LevelParser::WriteLevelPackFile(c.AtTheLimit, path));
        const auto read = LevelParser::ReadLevelPackFile(path);
        ASSERT_TRUE(read) << read.Error();
        EXPECT_TRUE(LevelParser::ToYaml(*read) == LevelParser::ToYaml(c.AtTheLimit));

        const auto kept = QuorletTest::ReadFile(path);
        const auto refused = LevelParser::WriteLevelPackFile(c.PastIt, path);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find(c.Says), std::string::npos) << *refused;
        EXPECT_TRUE(QuorletTest::ReadFile(path) == kept);
        // The reader draws the line at the same place.
        QuorletTest::WriteFile(folder / "past.yaml", LevelParser::ToYaml(c.PastIt));
        const auto past = LevelParser::ReadLevelPackFile(folder / "past.yaml");
        ASSERT_FALSE(past);
        EXPECT_NE(past.Error().find(c.Says), std::string::npos) << past.Error();
    }
}

TEST(LevelFileLimits, ASaveTheReaderWouldRefuseKeepsTheLastGoodCopyWithOneLine)
{
    // A saved copy just under the value limit: a move that leaves an arc held adds a pull, and
    // the save that would pass the limit is refused; the copy on disk stays the last good one
    // and the next start reads it.
    QuorletTest::TempFolder folder;
    QuorletTest::RecordingHost host;
    const LevelPack near = PackOfValues(LevelParser::MaxValues - 1);
    host.Resources[Levels::BeginnerLevels] = LevelParser::ToYaml(near);
    LevelsSettings settings;
    settings.PersistentDataPath = folder.Path();
    settings.Host = &host;
    settings.SynchronousSave = true;
    ASSERT_TRUE(Levels::Init(settings));
    const std::string saved = folder / "SavedLevels.yaml";
    const auto before = QuorletTest::ReadFile(saved);
    ASSERT_TRUE(before);

    const Level& level = Levels::CurrentLevels().Levels()[0];
    Levels::SaveLevel(Level(level.Name(), level.Description(), 0, level.Nodes(), {}, level.StartNode(),
                            level.FinalNode(), Direction::Right, level.Moves(), level.MovesBestScore(),
                            level.TimeElapsed(), level.WinCount(), std::nullopt),
                      false);
    EXPECT_TRUE(QuorletTest::ReadFile(saved) == before);
    const auto warnings = host.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not saved"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::to_string(LevelParser::MaxValues)), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 400u);
    Levels::Shutdown();

    ASSERT_TRUE(Levels::Init(settings));
    EXPECT_EQ(host.Warnings().size(), 1u); // nothing set aside
    EXPECT_TRUE(QuorletTest::ReadFile(saved) == before);
    Levels::Shutdown();
}
