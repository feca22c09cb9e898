// A player who saved progress with the fifteen-level pack updates the game: every level they
// had keeps its place and progress, the new levels are appended, and the copy on disk takes the
// merged pack at the first save.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "core/store/Levels.h"

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelParser;
using Core::Game::Levels;
using Core::Game::LevelsSettings;

namespace
{

std::string DataFile(const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

LevelPack ReadPack(const std::string& path)
{
    auto result = LevelParser::ReadLevelPackFile(path);
    EXPECT_TRUE(result) << path << ": " << result.Error();
    return result ? *result : LevelPack();
}

// The old pack with a player's progress: levels 0 to 5 won, level 6 left after one push with its
// arcs moved, level 7 open, one free restart left.
LevelPack PlayedOldPack(const LevelPack& old)
{
    std::vector<Level> levels = old.Levels();
    for (std::size_t n = 0; n < 6; ++n)
    {
        levels[n].SetWinCount(static_cast<std::int64_t>(n % 2 + 1));
        levels[n].SetMovesBestScore(static_cast<std::int64_t>(n + 1));
    }
    const Level& inchworm = levels[6];
    levels[6] = Level(inchworm.Name(), inchworm.Description(), 6, inchworm.Nodes(),
                      {{{1, 0}, Direction::Right}, {{3, 0}, Direction::Up}}, Point{3, 0},
                      inchworm.FinalNode(), Direction::None, 1, 0, 42.5, 0, std::nullopt);
    return LevelPack(old.PackInfo(), 6, std::move(levels), 1, 7);
}

} // namespace

TEST(PackUpgrade, ProgressOfTheFifteenLevelPackIsKeptUnderTheNewPack)
{
    QuorletTest::TempFolder folder;
    QuorletTest::RecordingHost host;
    const std::string shippedPath = std::string(QUORLET_ASSETS_DIR) + "/Levels/BeginnerLevels.yaml";
    const auto shippedText = QuorletTest::ReadFile(shippedPath);
    ASSERT_TRUE(shippedText.has_value());
    host.Resources[Levels::BeginnerLevels] = *shippedText;

    const LevelPack old = ReadPack(DataFile("BeginnerLevels-15.yaml"));
    const LevelPack shipped = ReadPack(shippedPath);
    ASSERT_EQ(old.Levels().size(), 15u);
    ASSERT_GE(shipped.Levels().size(), 60u);
    // The levels that existed keep their places, boards, names and tutorials.
    for (std::size_t n = 0; n < old.Levels().size(); ++n)
        EXPECT_EQ(shipped.Levels()[n], old.Levels()[n]) << "level " << n;

    const LevelPack saved = PlayedOldPack(old);
    const std::string savedPath = folder / "SavedLevels.yaml";
    ASSERT_FALSE(LevelParser::WriteLevelPackFile(saved, savedPath).has_value());
    const auto savedText = QuorletTest::ReadFile(savedPath);

    LevelsSettings settings;
    settings.PersistentDataPath = folder.Path();
    settings.Host = &host;
    ASSERT_TRUE(Levels::Init(settings)) << Levels::InitError();

    const auto count = shipped.Levels().size();
    ASSERT_EQ(Levels::LevelCount(), static_cast<std::int32_t>(count));
    const auto& current = Levels::CurrentLevels().Levels();
    for (std::size_t n = 0; n < 15; ++n)
        EXPECT_EQ(current[n], saved.Levels()[n]) << "level " << n;
    for (std::size_t n = 15; n < count; ++n)
        EXPECT_EQ(current[n], shipped.Levels()[n]) << "level " << n;
    EXPECT_EQ(Levels::LockMaxLevel(), 7);
    EXPECT_EQ(Levels::CurrentLevelNum(), 6);
    EXPECT_EQ(Levels::AdCount(), 1);
    // The game resumes level 6 where it was left and restarts it from the new pack's board,
    // keeping what the player earned on it.
    ASSERT_NE(Levels::BuildLevel(6, false), nullptr);
    EXPECT_EQ(Levels::BuildLevel(6, false)->Metadata().Moves(), 1);
    const Level restarted = Levels::BuildLevel(6, true)->Metadata();
    EXPECT_EQ(restarted.Arcs(), shipped.Levels()[6].Arcs());
    EXPECT_EQ(restarted.Moves(), shipped.Levels()[6].Moves());
    EXPECT_EQ(restarted.MovesBestScore(), saved.Levels()[6].MovesBestScore());
    EXPECT_EQ(restarted.WinCount(), saved.Levels()[6].WinCount());
    // Starting changes nothing on disk; the first save writes the merged pack, in one write.
    LevelParser::FinishWrites();
    EXPECT_EQ(QuorletTest::ReadFile(savedPath), savedText);
    EXPECT_TRUE(host.Warnings().empty());

    Levels::SaveAd(1);
    LevelParser::FinishWrites();
    const LevelPack onDisk = ReadPack(savedPath);
    EXPECT_EQ(onDisk, Levels::CurrentLevels());
    EXPECT_FALSE(std::filesystem::exists(folder / "TempLevels.yaml"));
    Levels::Shutdown();

    // The next start reads the merged copy as it is: nothing appended twice, nothing lost.
    ASSERT_TRUE(Levels::Init(settings)) << Levels::InitError();
    EXPECT_EQ(Levels::CurrentLevels(), onDisk);
    Levels::Shutdown();
}
