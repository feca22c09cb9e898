// The pack's shared level list and the snapshots that saves hand to the writer thread: a copy
// keeps the levels it was taken with whatever the game changes afterwards, and the writer turns
// exactly that copy into the file. The hand-over tests (SaveHandOver.*) also run under
// ThreadSanitizer (scripts/stages/30-tsan.sh).

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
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

namespace
{

// Level n: three nodes in a row with an arc from the first, `moves` moves made.
Level MakeLevel(int n, std::int64_t moves = 0)
{
    return Level("Level " + std::to_string(n), n % 3 == 0 ? "" : "about " + std::to_string(n), n,
                 {{0, 0}, {2, 0}, {4, 0}}, {{{0, 0}, Direction::Right}}, {0, 0}, {4, 0}, Direction::None,
                 moves, n % 5, 0.5 * n, n % 2, std::nullopt);
}

std::vector<Level> MakeLevels(int count)
{
    std::vector<Level> levels;
    for (int n = 0; n < count; ++n)
        levels.push_back(MakeLevel(n));
    return levels;
}

LevelPack MakePack(int count)
{
    return LevelPack(LevelPackInfo{"Snapshots", "", "1"}, 0, MakeLevels(count), 2, 0);
}

// An after-write hook that holds the first write of `heldPath` until the test lets it go, so
// the saves that follow wait as pending snapshots.
class HeldWriter
{
public:
    explicit HeldWriter(std::string heldPath) : _heldPath(std::move(heldPath)) {}

    void Hook(const std::string& path, bool ok)
    {
        std::unique_lock lock(_mutex);
        _written.push_back(path);
        _ok = _ok && ok;
        _changed.notify_all();
        if (path == _heldPath) _changed.wait(lock, [this] { return _released; });
    }
    void WaitUntilHeld()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this]
                      { return std::find(_written.begin(), _written.end(), _heldPath) != _written.end(); });
    }
    void Release()
    {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    std::vector<std::string> Written()
    {
        std::lock_guard lock(_mutex);
        return _written;
    }
    bool AllOk()
    {
        std::lock_guard lock(_mutex);
        return _ok;
    }

private:
    std::string _heldPath;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _released = false;
    bool _ok = true;
    std::vector<std::string> _written;
};

// Configures the level format for the test's folder and resets it afterwards.
class WriterSettings
{
public:
    WriterSettings(const std::string& folder, std::function<void(const std::string&, bool)> afterWrite)
    {
        LevelsSettings settings;
        settings.PersistentDataPath = folder;
        settings.AfterWrite = [hook = std::move(afterWrite)](const LevelsSettings::WriteReport& report)
        {
            if (hook) hook(report.File, report.Ok);
        };
        LevelParser::Configure(settings);
    }
    ~WriterSettings() { LevelParser::Configure(LevelsSettings{}); }
    WriterSettings(const WriterSettings&) = delete;
    WriterSettings& operator=(const WriterSettings&) = delete;
};

} // namespace

// ---- The shared level list ----------------------------------------------------------------------

TEST(LevelList, HoldsTheLevelsInOrderAcrossChunkBoundaries)
{
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, LevelList::ChunkSize - 1, LevelList::ChunkSize,
          LevelList::ChunkSize + 1, 2 * LevelList::ChunkSize + 5})
    {
        const auto levels = MakeLevels(static_cast<int>(count));
        const LevelList list(levels);
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(list[i], levels[i]) << "level " << i << " of " << count;
        EXPECT_EQ(static_cast<std::size_t>(list.end() - list.begin()), count);
        std::size_t seen = 0;
        for (const Level& level : list)
            EXPECT_EQ(level.Number(), static_cast<std::int32_t>(seen++));
        EXPECT_EQ(seen, count);
        EXPECT_EQ(std::vector<Level>(list), levels);
        if (count == 0) continue;
        EXPECT_EQ(list.front(), levels.front());
        EXPECT_EQ(list.back(), levels.back());
        EXPECT_EQ(list.at(count - 1), levels.back());
    }
}

TEST(LevelList, AskingPastTheEndThrowsAndReplacingPastTheEndChangesNothing)
{
    LevelList list(MakeLevels(3));
    EXPECT_THROW((void)list.at(3), std::out_of_range);
    const LevelList before = list;
    EXPECT_FALSE(list.Set(3, MakeLevel(9)));
    EXPECT_EQ(list, before);
}

TEST(LevelList, ACopyKeepsTheLevelsItWasTakenWith)
{
    const int count = static_cast<int>(2 * LevelList::ChunkSize + 3);
    LevelList list(MakeLevels(count));
    const LevelList copy = list;
    // A level in the first chunk, one on the last chunk's edge, the very last one.
    for (const int n : {0, static_cast<int>(LevelList::ChunkSize), count - 1})
        ASSERT_TRUE(list.Set(static_cast<std::size_t>(n), MakeLevel(n, 40 + n)));

    for (int n = 0; n < count; ++n)
    {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_EQ(copy[i], MakeLevel(n)) << "level " << n;
        const bool changed = n == 0 || n == static_cast<int>(LevelList::ChunkSize) || n == count - 1;
        EXPECT_EQ(list[i].Moves(), changed ? 40 + n : 0) << "level " << n;
    }
    EXPECT_FALSE(list == copy);
    LevelList back = list;
    for (const int n : {0, static_cast<int>(LevelList::ChunkSize), count - 1})
        back.Set(static_cast<std::size_t>(n), MakeLevel(n));
    EXPECT_EQ(back, copy); // equal by content, though no longer sharing those chunks
}

TEST(LevelPack, ACopyOfThePackKeepsItsLevelsAndFields)
{
    LevelPack pack = MakePack(70);
    const LevelPack copy = pack;
    pack.SetLevel(40, MakeLevel(40, 9));
    pack.SetAdCount(0);
    pack.SetLockMaxLevel(41);
    pack.SetCurrentLevelNum(40);
    EXPECT_EQ(copy, MakePack(70));
    EXPECT_EQ(pack.Levels()[40].Moves(), 9);
    EXPECT_EQ(pack.Levels().size(), 70u);
}

// ---- Snapshots on the writer thread -------------------------------------------------------------

TEST(SaveHandOver, ASnapshotTakenBeforeALaterChangeWritesTheEarlierState)
{
    QuorletTest::TempFolder folder;
    const std::string held = folder / "Held.yaml";
    const std::string before = folder / "Before.yaml";
    const std::string after = folder / "After.yaml";
    HeldWriter writer(held);
    WriterSettings settings(folder.Path().string(),
                            [&writer](const std::string& path, bool ok) { writer.Hook(path, ok); });

    std::string earlierText;
    std::string laterText;
    {
        auto pack = std::make_unique<LevelPack>(MakePack(100));
        LevelParser::SerializeLevelPack(*pack, held);
        writer.WaitUntilHeld(); // the writer is busy: the next saves wait as snapshots

        earlierText = LevelParser::ToYaml(*pack);
        LevelParser::SerializeLevelPack(*pack, before);
        // The game goes on: a move on level 3, a win on level 64, a spent restart.
        pack->SetLevel(3, MakeLevel(3, 12));
        pack->SetLevel(64, MakeLevel(64, 1));
        pack->SetAdCount(1);
        pack->SetLockMaxLevel(65);
        pack->SetCurrentLevelNum(64);
        laterText = LevelParser::ToYaml(*pack);
        LevelParser::SerializeLevelPack(*pack, after);
        // The snapshots do not depend on the pack they were taken from.
        pack.reset();
    }
    ASSERT_NE(earlierText, laterText);
    writer.Release();
    LevelParser::FinishWrites();

    EXPECT_TRUE(writer.AllOk());
    EXPECT_EQ(writer.Written(), (std::vector<std::string>{held, before, after}));
    EXPECT_EQ(QuorletTest::ReadFile(before), earlierText);
    EXPECT_EQ(QuorletTest::ReadFile(after), laterText);
    EXPECT_EQ(QuorletTest::ReadFile(held), earlierText);
}

TEST(SaveHandOver, MovesWhileTheWriterConvertsEndWithTheNewestStateOnDisk)
{
    // The main thread keeps changing levels (each chunk in turn) and saving while the writer
    // turns earlier snapshots into text; the file on disk ends as the last state saved.
    QuorletTest::TempFolder folder;
    const std::string path = folder / "SavedLevels.yaml";
    std::mutex mutex;
    int writes = 0;
    bool allOk = true;
    WriterSettings settings(folder.Path().string(),
                            [&](const std::string&, bool ok)
                            {
                                std::lock_guard lock(mutex);
                                ++writes;
                                allOk = allOk && ok;
                            });
    LevelPack pack = MakePack(300);
    for (int move = 1; move <= 400; ++move)
    {
        const int n = (move * 37) % 300;
        pack.SetLevel(static_cast<std::size_t>(n), MakeLevel(n, move));
        pack.SetCurrentLevelNum(n);
        LevelParser::SerializeLevelPack(pack, path);
    }
    LevelParser::FinishWrites();
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(allOk);
        EXPECT_GE(writes, 1);
        EXPECT_LE(writes, 400);
    }
    EXPECT_EQ(QuorletTest::ReadFile(path), LevelParser::ToYaml(pack));
    const auto onDisk = LevelParser::ReadLevelPackFile(path);
    ASSERT_TRUE(onDisk) << onDisk.Error();
    EXPECT_EQ(*onDisk, pack);
}

TEST(SaveHandOver, TheSavedCopyAfterPlayIsWrittenByteForByteAsBefore)
{
    // The game's old fifteen-level pack, a few moves on level 3, a win on level 0 and a spent
    // restart, saved through the background writer: the file is exactly the one the game has
    // always written for that play (kept in data/).
    const auto data = std::filesystem::path(__FILE__).parent_path() / "data";
    const auto shipped = QuorletTest::ReadFile((data / "BeginnerLevels-15.yaml").string());
    const auto expected = QuorletTest::ReadFile((data / "SavedLevels-15-played.yaml").string());
    ASSERT_TRUE(shipped && expected);
    QuorletTest::TempFolder folder;
    QuorletTest::RecordingHost host;
    host.Resources[Levels::BeginnerLevels] = *shipped;
    LevelsSettings settings;
    settings.PersistentDataPath = folder.Path().string();
    settings.Host = &host;
    ASSERT_TRUE(Levels::Init(settings));

    // Copies: a save replaces the records in the store.
    const Level three = Levels::CurrentLevels().Levels()[3];
    for (std::int64_t moves = 1; moves <= 3; ++moves)
        Levels::SaveLevel(Level(three.Name(), three.Description(), 3, three.Nodes(), three.Arcs(),
                                three.StartNode(), three.FinalNode(), Direction::Left, moves, 0,
                                1.25 * static_cast<double>(moves), 0, std::nullopt),
                          false);
    const Level zero = Levels::CurrentLevels().Levels()[0];
    Levels::SaveLevel(Level(zero.Name(), zero.Description(), 0, zero.Nodes(), zero.Arcs(), zero.StartNode(),
                            zero.FinalNode(), Direction::None, 5, 5, 9.5, 0, std::nullopt),
                      true);
    Levels::SaveAd(1);
    Levels::Shutdown();

    const auto saved = QuorletTest::ReadFile(folder / "SavedLevels.yaml");
    ASSERT_TRUE(saved);
    // QUORLET_KEEP_SAVED=PATH keeps the written file, to renew data/ after a deliberate change.
    if (const char* keep = std::getenv("QUORLET_KEEP_SAVED"); keep != nullptr)
        QuorletTest::WriteFile(keep, *saved);
    EXPECT_EQ(*saved, *expected);
}
