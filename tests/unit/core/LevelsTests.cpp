// The level progress store with a temporary data folder and a recording host: first start,
// building boards, saving moves and wins, free restarts, and what happens to unreadable,
// outdated or out-of-range saved copies.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "core/game/GameBoard.h"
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

// Level n of the test packs: two nodes joined by an arc, with a third node to the right; level
// 2 ships with a move count of 4 so that a reset to the shipped record can be seen.
std::string LevelText(int n)
{
    // The text ends with a line break after a field of the level, so a caller can append more
    // fields of the same level, indented by two spaces, as the test with the two-level pack does
    // with winCount and moves.
    return "- name: \"L" + std::to_string(n) + "\"\n" + (n == 2 ? "  moves: 4\n" : "") +
           "  nodes: [[0, 0], [2, 0], [2, 2]]\n  arcs: [{parent: [0, 0], direction: Right}]\n"
           "  startNode: [0, 0]\n  finalNode: [2, 2]\n";
}

// The tail holds keys of the pack itself and so starts without indentation after the last level.
// Passing one replaces the default adCount line instead of adding to it.
std::string PackText(int levels, const std::string& tail = "adCount: 2\n")
{
    std::string text = "info:\n  title: Test levels\n  version: 1\nlevels:\n";
    for (int i = 0; i < levels; ++i)
        text += LevelText(i);
    return text + tail;
}

// A snapshot of level n in play: the arc moved to the other field, some moves made.
Level Snapshot(int n, std::int64_t moves, std::int64_t best = 0, std::int64_t wins = 0)
{
    // The arc and the start node differ from the shipped layout, (2, 0) Up against (0, 0) Right
    // and start (2, 0) against (0, 0). A test can therefore tell whether a stored record came from
    // the snapshot or from the shipped pack.
    return Level("L" + std::to_string(n), "", n, {{0, 0}, {2, 0}, {2, 2}}, {{{2, 0}, Direction::Up}}, {2, 0},
                 {2, 2}, Direction::None, moves, best, 3.5, wins, std::nullopt);
}

// The store is reached through static calls, so its state would carry over from one test to the
// next. The fixture gives each test a fresh folder and host, and its TearDown shuts the store down
// while both still exist, because members are destroyed after TearDown.
class LevelStore : public ::testing::Test
{
protected:
    QuorletTest::TempFolder Folder;
    QuorletTest::RecordingHost Host;

    void SetUp() override { Host.Resources[Levels::BeginnerLevels] = PackText(5); }
    // Several tests have already shut the store down themselves by this point, so a second
    // Shutdown has to be harmless.
    void TearDown() override { Levels::Shutdown(); }

    // Saves run in the background unless a test asks otherwise, so a test that looks at the file
    // after a save first has to wait for the writes, through OnDisk, FinishWrites or Shutdown.
    LevelsSettings Settings(bool synchronous = false)
    {
        LevelsSettings settings;
        settings.PersistentDataPath = Folder.Path();
        settings.Host = &Host;
        settings.SynchronousSave = synchronous;
        return settings;
    }
    bool Start(bool synchronous = false) { return Levels::Init(Settings(synchronous)); }
    std::string SavedPath() const { return Folder / "SavedLevels.yaml"; }

    // The saved copy as it is on disk once every write has finished.
    LevelPack OnDisk()
    {
        // Without this wait the read could find the copy from before the latest save.
        LevelParser::FinishWrites();
        auto result = LevelParser::ReadLevelPackFile(SavedPath());
        EXPECT_TRUE(result) << result.Error();
        // A failed read is already recorded as a test failure above; the empty pack lets the
        // caller go on to its own comparison without touching a missing result.
        return result ? *result : LevelPack();
    }
};

TEST_F(LevelStore, FirstStartCreatesTheSavedCopyFromTheShippedText)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Levels::SavedLevels(), SavedPath());
    // The saved copy equals the shipped text byte for byte, so it is not a rewritten form of the
    // parsed pack. It is read here without waiting for writes: even with background saving, the
    // first copy is in place when Init returns.
    EXPECT_EQ(QuorletTest::ReadFile(SavedPath()), PackText(5));
    EXPECT_EQ(Levels::CurrentLevels(), Levels::OriginalLevels());
    EXPECT_EQ(Levels::LevelCount(), 5);
    EXPECT_EQ(Levels::AdCount(), 2);
    EXPECT_EQ(Levels::CurrentLevelNum(), 0);
    EXPECT_EQ(Levels::LockMaxLevel(), 0);
    EXPECT_TRUE(Host.Warnings().empty());
}

TEST_F(LevelStore, EachStartLoadsTheShippedPackOnce)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Host.ResourceReads, 1);
    Levels::Shutdown();

    // With a saved copy the shipped records are still the ones a restart goes back to.
    QuorletTest::WriteFile(SavedPath(), PackText(3, "adCount: 1\n"));
    // The counter is cleared so that the check below counts the second start alone.
    Host.ResourceReads = 0;
    ASSERT_TRUE(Start()) << Levels::InitError();
    EXPECT_EQ(Host.ResourceReads, 1);
    // The saved copy has three levels and an adCount of 1, the shipped one five levels and 2.
    // Seeing 5 and 2 here and 1 below shows that the two packs are held apart after loading.
    EXPECT_EQ(Levels::OriginalLevels().Levels().size(), 5u);
    EXPECT_EQ(Levels::OriginalLevels().AdCount(), 2);
    EXPECT_EQ(Levels::AdCount(), 1);
}

TEST_F(LevelStore, TheShippedPackOfTheGameBuildsEveryLevel)
{
    const auto text = QuorletTest::ReadFile(std::string(QUORLET_ASSETS_DIR) + "/Levels/BeginnerLevels.yaml");
    ASSERT_TRUE(text.has_value());
    Host.Resources[Levels::BeginnerLevels] = *text;
    ASSERT_TRUE(Start()) << Levels::InitError();
    EXPECT_GE(Levels::LevelCount(), 12);
    for (int n = 0; n < Levels::LevelCount(); ++n)
    {
        // No progress exists yet, so both calls should build the same layouts; they differ in
        // where the record is taken from, the saved pack here and the shipped one in the next
        // line.
        EXPECT_NE(Levels::BuildLevel(n, false), nullptr) << "level " << n;
        EXPECT_NE(Levels::BuildLevel(n, true), nullptr) << "level " << n;
    }
}

TEST_F(LevelStore, BuildsBoardsFromTheShippedOrTheSavedRecord)
{
    ASSERT_TRUE(Start());
    // Level numbers run from 0 to LevelCount() - 1, here 0 to 4. A number outside that range gives
    // a null board, so callers have to check the result.
    EXPECT_EQ(Levels::BuildLevel(-1, false), nullptr);
    EXPECT_EQ(Levels::BuildLevel(Levels::LevelCount(), false), nullptr);
    EXPECT_EQ(Levels::BuildLevel(Levels::LevelCount(), true), nullptr);

    // Saved as a move and not as a win, so the 3 moves, the best score of 2 and the 1 win are
    // stored as they are, and the win count is not raised.
    Levels::SaveLevel(Snapshot(0, 3, 2, 1), false);
    const auto resumed = Levels::BuildLevel(0, false);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->Metadata().Moves(), 3);
    EXPECT_EQ(resumed->Metadata().Arcs(), (std::vector<PointDir>{{{2, 0}, Direction::Up}}));
    // A restart lays the level out as shipped, with the shipped move count, but keeps the best
    // score, the wins and the time played of the saved record.
    const auto restarted = Levels::BuildLevel(0, true);
    ASSERT_NE(restarted, nullptr);
    const Level& shipped = Levels::OriginalLevels().Levels()[0];
    // This refers into the restarted board, so the board has to stay alive as long as r is used.
    const Level& r = restarted->Metadata();
    EXPECT_EQ(r.Nodes(), shipped.Nodes());
    EXPECT_EQ(r.Arcs(), shipped.Arcs());
    EXPECT_EQ(r.StartNode(), shipped.StartNode());
    EXPECT_EQ(r.StartPull(), shipped.StartPull());
    EXPECT_EQ(r.Moves(), shipped.Moves());
    EXPECT_EQ(r.MovesBestScore(), 2);
    EXPECT_EQ(r.WinCount(), 1);
    EXPECT_DOUBLE_EQ(r.TimeElapsed(), 3.5);

    // A saved record that does not build (start and final on one node) gives no board.
    Levels::SaveLevel(
        Level("bad", "", 1, {{0, 0}, {2, 0}}, {}, {0, 0}, {0, 0}, Direction::None, 0, 0, 0, 0, std::nullopt),
        false);
    // SaveLevel took the record because it has nodes; whether it makes a playable board is decided
    // when it is built.
    EXPECT_EQ(Levels::BuildLevel(1, false), nullptr);
    // A restart takes its layout from the shipped record, so a saved record that does not build
    // does not lock the player out of the level.
    EXPECT_NE(Levels::BuildLevel(1, true), nullptr);
}

TEST_F(LevelStore, WinsUnlockTheNextLevelAndReportOnce)
{
    QuorletTest::WriteFile(SavedPath(), PackText(5, "lockMaxLevel: 3\ncurrentLevel: 3\n"));
    ASSERT_TRUE(Start());

    // Level 3 is the highest unlocked one, so winning it raises the lock from 3 to 4 and reports
    // the level to the host as finished.
    Levels::SaveLevel(Snapshot(3, 6, 6, 0), true);
    EXPECT_EQ(Levels::LockMaxLevel(), 4);
    EXPECT_EQ(Host.Finished, std::vector<int>{3});
    EXPECT_EQ(Host.Events, std::vector<std::string>{"clicklv3"});

    // Level 1 lies below the lock of 4. Winning it again sends the click event but neither moves
    // the lock nor reports the level as finished a second time.
    Levels::SaveLevel(Snapshot(1, 2, 2, 0), true);
    EXPECT_EQ(Levels::LockMaxLevel(), 4);
    EXPECT_EQ(Host.Finished, std::vector<int>{3});
    EXPECT_EQ(Host.Events, (std::vector<std::string>{"clicklv3", "clicklv1"}));
    EXPECT_EQ(Levels::CurrentLevelNum(), 1);

    EXPECT_EQ(OnDisk(), Levels::CurrentLevels());
}

TEST_F(LevelStore, AWonLevelIsStoredWithItsShippedLayout)
{
    QuorletTest::WriteFile(SavedPath(), PackText(5, "lockMaxLevel: 2\n"));
    ASSERT_TRUE(Start());
    // The snapshot carries 9 moves, a best score of 7 and 2 wins. SaveLevel adds this win itself,
    // giving 3, keeps the 7, and drops the 9 moves for the shipped 4, so the level starts afresh
    // next time. Callers must not add the win beforehand.
    Levels::SaveLevel(Snapshot(2, 9, 7, 2), true);

    const Level& stored = Levels::CurrentLevels().Levels()[2];
    const Level& shipped = Levels::OriginalLevels().Levels()[2];
    EXPECT_EQ(stored.WinCount(), 3);
    EXPECT_EQ(stored.MovesBestScore(), 7);
    EXPECT_EQ(stored.Moves(), shipped.Moves());
    EXPECT_EQ(stored.Moves(), 4);
    EXPECT_EQ(stored.Arcs(), shipped.Arcs());
    EXPECT_EQ(stored.StartNode(), shipped.StartNode());
    // The shipped pack itself is untouched.
    EXPECT_EQ(shipped.WinCount(), 0);
    EXPECT_EQ(Levels::OriginalLevels().Levels()[2].MovesBestScore(), 0);

    // The win count saturates instead of overflowing.
    Levels::SaveLevel(Snapshot(2, 0, 1, std::numeric_limits<std::int64_t>::max()), true);
    // The snapshot already holds the largest 64-bit value, and adding one to it would be signed
    // overflow, which C++ leaves undefined.
    EXPECT_EQ(Levels::CurrentLevels().Levels()[2].WinCount(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(LevelStore, TheCurrentLevelNeverPassesTheUnlockedOnes)
{
    QuorletTest::WriteFile(SavedPath(), PackText(5, "lockMaxLevel: 1\n"));
    ASSERT_TRUE(Start());
    Levels::SaveLevel(Snapshot(2, 1), false);
    // Level 2 was saved while the lock is at 1, so the current level becomes the smaller of the
    // two, 1. The record itself is still stored, as the next line shows.
    EXPECT_EQ(Levels::CurrentLevelNum(), 1);
    EXPECT_EQ(Levels::CurrentLevels().Levels()[2].Moves(), 1);
    EXPECT_TRUE(Host.Events.empty());
    EXPECT_TRUE(Host.Finished.empty());

    // A level number the pack does not have is refused with a warning, nothing is stored.
    const LevelPack before = Levels::CurrentLevels();
    // With five levels, 5 is the first number past the end. The win flag makes no difference: the
    // number is checked before anything is stored or unlocked.
    Levels::SaveLevel(Snapshot(5, 1), true);
    Levels::SaveLevel(Snapshot(-1, 1), false);
    EXPECT_EQ(Levels::CurrentLevels(), before);
    EXPECT_EQ(Host.Warnings().size(), 2u);
}

TEST_F(LevelStore, FreeRestartsAreCountedAndTheRefillIsReported)
{
    ASSERT_TRUE(Start());
    // SaveAd sets the count to the value given; it does not add to it or subtract from it.
    Levels::SaveAd(1);
    EXPECT_EQ(Levels::AdCount(), 1);
    EXPECT_TRUE(Host.Events.empty());
    Levels::SaveAd(Levels::MaxAdCount + 1);
    EXPECT_TRUE(Host.Events.empty()) << "only a refill to exactly the full allowance is reported";
    Levels::SaveAd(Levels::MaxAdCount);
    EXPECT_EQ(Host.Events, std::vector<std::string>{"adsreset0"});
    Levels::SaveAd(0);
    EXPECT_EQ(OnDisk().AdCount(), 0);
}

TEST_F(LevelStore, ProgressSurvivesARestartOfTheGame)
{
    ASSERT_TRUE(Start());
    // The order matters: winning level 0 raises the lock from 0 to 1, and only then can the save
    // of level 1 make it the current level. The other way round, the current level would end at 0.
    Levels::SaveLevel(Snapshot(0, 2, 2, 0), true);
    Levels::SaveLevel(Snapshot(1, 5), false);
    Levels::SaveAd(1);
    const LevelPack played = Levels::CurrentLevels();
    // Shutdown waits for the pending writes, so the next start is sure to find all three saves on
    // disk.
    Levels::Shutdown();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Levels::CurrentLevels(), played);
    EXPECT_EQ(Levels::CurrentLevelNum(), 1);
    EXPECT_EQ(Levels::LockMaxLevel(), 1);
    EXPECT_EQ(Levels::BuildLevel(1, false)->Metadata().Moves(), 5);
}

TEST_F(LevelStore, RemoveDataDeletesTheSavedCopyOnly)
{
    ASSERT_TRUE(Start());
    Levels::SaveAd(1);
    // The save from the line above may still be waiting in the background. The file has to be gone
    // all the same, so a late write must not bring it back.
    Levels::RemoveData();
    EXPECT_FALSE(std::filesystem::exists(SavedPath()));
    // The levels in memory stay in use after the file is deleted.
    EXPECT_EQ(Levels::AdCount(), 1);
    Levels::RemoveData(); // nothing to delete: no harm

    Levels::Shutdown();
    // Shutdown did not write the count of 1 back, so this counts as a first start and the shipped
    // 2 returns.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Levels::AdCount(), 2);
}

TEST_F(LevelStore, WithoutTheShippedPackThereAreNoLevelsAndTheSavedCopyIsKept)
{
    const std::string saved = PackText(3, "adCount: 1\n");
    QuorletTest::WriteFile(SavedPath(), saved);
    // Each entry leaves the start without a usable shipped pack, while a good saved copy lies in
    // the folder the whole time. The saved copy is no replacement for the shipped one: Init fails
    // and there are no levels.
    for (const char* shipped : {"", "levels: [", "levels:\n- nodes: [[0, 0]]\n"})
    {
        SCOPED_TRACE(shipped);
        if (*shipped == '\0')
            Host.Resources.erase(Levels::BeginnerLevels);
        else
            Host.Resources[Levels::BeginnerLevels] = shipped;
        EXPECT_FALSE(Start());
        EXPECT_NE(Levels::InitError().find("Levels/BeginnerLevels"), std::string::npos)
            << Levels::InitError();
        EXPECT_EQ(Levels::LevelCount(), 0);
        EXPECT_EQ(Levels::BuildLevel(0, false), nullptr);
        // After a failed start the store holds no levels. A save that went through here would
        // replace the player's real progress with an empty pack, so both kinds of save have to do
        // nothing to the file.
        Levels::SaveLevel(Snapshot(0, 1), true);
        Levels::SaveAd(0);
        Levels::Shutdown();
        // Checked after Shutdown, when no write can still be pending.
        EXPECT_EQ(QuorletTest::ReadFile(SavedPath()), saved);
    }
}

TEST_F(LevelStore, PlayGoesOnWhenTheSavedCopyCannotBeWritten)
{
    LevelsSettings settings = Settings();
    settings.PersistentDataPath = Folder / "no-such-folder";
    // The folder does not exist, so the first copy cannot be created. That costs one warning but
    // not the start, since the levels come from the shipped pack.
    ASSERT_TRUE(Levels::Init(settings));
    EXPECT_EQ(Levels::LevelCount(), 5);
    EXPECT_EQ(Host.Warnings().size(), 1u);
    Levels::SaveLevel(Snapshot(0, 1), false);
    // The failed save is reported once the background write has been tried, so the warnings are
    // counted after this wait.
    LevelParser::FinishWrites();
    EXPECT_EQ(Levels::CurrentLevels().Levels()[0].Moves(), 1);
    ASSERT_EQ(Host.Warnings().size(), 2u);
    EXPECT_NE(Host.Warnings()[1].find("not saved"), std::string::npos) << Host.Warnings()[1];
}

// ---- Mended failure rules ----------------------------------------------------------------------

TEST_F(LevelStore, AnUnreadableSavedCopyIsKeptBesideTheNewOne)
{
    // The torn text is cut two characters into the first "[2, 0]", so it ends in "nodes: [[0, 0],
    // [2". The last entry gives its length of 3 because its first byte is zero and would otherwise
    // end the string at once.
    const std::vector<std::string> unreadable = {
        "garbage that is not a pack",
        PackText(5).substr(0, PackText(5).find("[2, 0]") + 2), // torn in the middle of a list
        "levels:\n- nodes: [[0, 0]]\n",
        std::string("\x00\x01\xff", 3),
    };
    for (std::size_t i = 0; i < unreadable.size(); ++i)
    {
        SCOPED_TRACE(i);
        QuorletTest::WriteFile(SavedPath(), unreadable[i]);
        // The host is shared by all rounds of the loop and keeps its warnings, so each round
        // compares with the count it started from.
        const std::size_t warningsBefore = Host.Warnings().size();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Levels::CurrentLevels(), Levels::OriginalLevels());
        // Copies set aside in earlier rounds stay in the folder, so each round needs the next free
        // name: no number for the first, then -2, -3 and -4.
        const std::string kept =
            Folder / (i == 0 ? std::string("SavedLevels.unreadable.yaml")
                             : "SavedLevels.unreadable-" + std::to_string(i + 1) + ".yaml");
        EXPECT_EQ(QuorletTest::ReadFile(kept), unreadable[i]);
        EXPECT_EQ(QuorletTest::ReadFile(SavedPath()), PackText(5));
        const auto warnings = Host.Warnings();
        ASSERT_EQ(warnings.size(), warningsBefore + 1);
        EXPECT_NE(warnings.back().find("is damaged"), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find(kept), std::string::npos) << warnings.back();
        Levels::Shutdown();
    }
    // Every earlier copy is still there.
    EXPECT_EQ(QuorletTest::ReadFile(Folder / "SavedLevels.unreadable.yaml"), unreadable[0]);
}

TEST_F(LevelStore, AnUnreadableCopyThatCannotBeKeptAsideIsNeverOverwritten)
{
    // Every name for keeping it aside is taken.
    QuorletTest::WriteFile(Folder / "SavedLevels.unreadable.yaml", "old");
    // Together with the name without a number these make 1000 files, after which the store gives
    // up looking for a free name.
    for (int i = 2; i <= 1000; ++i)
        QuorletTest::WriteFile(Folder / ("SavedLevels.unreadable-" + std::to_string(i) + ".yaml"), "old");
    QuorletTest::WriteFile(SavedPath(), "torn: [");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Levels::CurrentLevels(), Levels::OriginalLevels());
    Levels::SaveLevel(Snapshot(0, 1), false);
    Levels::SaveAd(0);
    LevelParser::FinishWrites();
    // The saves above changed the levels in memory only. The damaged file could not be kept
    // elsewhere, so it is left with its old bytes for the whole session.
    EXPECT_EQ(QuorletTest::ReadFile(SavedPath()), "torn: [");
    const auto warnings = Host.Warnings();
    // One warning comes from the start and one from each of the two saves, so the player's log
    // shows every save that did not reach the disk.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("cannot be moved aside"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("not saved"), std::string::npos) << warnings[1];
}

TEST_F(LevelStore, ASavedCopyThatCannotBeOpenedIsKeptAndNotWrittenOver)
{
    // Not damage: the file may hold the player's progress, which a later start can read.
    struct Case
    {
        const char* Name;
        // Make puts the obstacle at the path of the saved copy and Undo takes it away again, so
        // that the next case finds the path free.
        std::function<void(const std::string&)> Make;
        std::function<void(const std::string&)> Undo;
    };
    std::vector<Case> cases = {
        {"a folder where the file should be",
         [](const std::string& path) { std::filesystem::create_directory(path); },
         [](const std::string& path) { std::filesystem::remove(path); }},
    };
    if (::geteuid() != 0) // the superuser reads a file of any mode
        cases.push_back({"a file without read permission",
                         [](const std::string& path)
                         {
                             QuorletTest::WriteFile(path, PackText(5));
                             std::filesystem::permissions(path, std::filesystem::perms::none);
                         },
                         [](const std::string& path)
                         {
                             std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                             std::filesystem::remove(path);
                         }});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Make(SavedPath());
        const std::size_t warningsBefore = Host.Warnings().size();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Levels::CurrentLevels(), Levels::OriginalLevels());
        Levels::SaveLevel(Snapshot(0, 1), false);
        LevelParser::FinishWrites();
        // A file that cannot be opened is not treated as damaged, so it is not moved aside, and
        // the refused save leaves no temporary file behind either.
        EXPECT_FALSE(std::filesystem::exists(Folder / "SavedLevels.unreadable.yaml"));
        EXPECT_FALSE(std::filesystem::is_regular_file(Folder / "TempLevels.yaml"));
        const auto warnings = Host.Warnings();
        // One warning at the start says that saving is off, and the other comes from the refused
        // save.
        ASSERT_EQ(warnings.size(), warningsBefore + 2);
        EXPECT_NE(warnings[warningsBefore].find("left as it is"), std::string::npos)
            << warnings[warningsBefore];
        EXPECT_NE(warnings[warningsBefore].find("will not be saved"), std::string::npos)
            << warnings[warningsBefore];
        EXPECT_NE(warnings.back().find("not saved"), std::string::npos) << warnings.back();
        // The store is stopped before the obstacle is removed, so no write can reach the path once
        // it is free.
        Levels::Shutdown();
        c.Undo(SavedPath());
    }
}

TEST_F(LevelStore, AnUnfinishedSaveLeftByACrashIsRemovedAtStart)
{
    QuorletTest::WriteFile(SavedPath(), PackText(5, "adCount: 1\n"));
    QuorletTest::WriteFile(Folder / "TempLevels.yaml", "levels:\n- name: \"torn");
    // The complete saved copy is used, as the count of 1 shows, and the torn temporary file is
    // deleted without being taken for progress. Nothing the player had is lost, hence no warning.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Levels::AdCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(Folder / "TempLevels.yaml"));
    EXPECT_TRUE(Host.Warnings().empty());
}

TEST_F(LevelStore, ASavedCopyPastTheSizeCapIsSetAsideAsDamaged)
{
    // The pack in front is valid and the rest is a YAML comment, so size is the one thing wrong
    // with the file: the comment alone already exceeds the cap.
    QuorletTest::WriteFile(SavedPath(),
                           PackText(5) + "# " + std::string(LevelParser::MaxFileBytes, 'x') + "\n");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(std::filesystem::exists(Folder / "SavedLevels.unreadable.yaml"));
    EXPECT_EQ(QuorletTest::ReadFile(SavedPath()), PackText(5));
}

// A host whose after-write hook holds the first write until the test lets it go.
class HeldWrites
{
public:
    // Runs on the thread that writes. The first call announces itself and sleeps until Release;
    // the released flag stays set, so later calls pass straight through. A test can thus queue
    // saves while a write is known to be unfinished.
    void Hook(const std::string&, bool ok)
    {
        // Counted before the mutex is taken, so two writers inside the hook at once would both
        // show up, even if one of them were waiting for the lock.
        const int now = ++_inside;
        _maxInside = std::max(_maxInside.load(), now);
        {
            std::unique_lock lock(_mutex);
            ++_writes;
            _threads.push_back(std::this_thread::get_id());
            _changed.notify_all();
            // The wait gives up the mutex while it sleeps, so the test can still call Writes,
            // Threads and Release. The condition guards against waking up without a release.
            _changed.wait(lock, [this] { return _released; });
        }
        // One failed write keeps this false for good, so AllOk covers the whole run.
        _ok = _ok && ok;
        --_inside;
    }
    void WaitForFirstWrite()
    {
        std::unique_lock lock(_mutex);
        // The count is tested before sleeping, so this returns at once if the write got to the
        // hook first.
        _changed.wait(lock, [this] { return _writes > 0; });
    }
    void Release()
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so the hook cannot miss it between testing the flag and going to
        // sleep.
        _released = true;
        _changed.notify_all();
    }
    int Writes()
    {
        std::lock_guard lock(_mutex);
        return _writes;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    int MaxInside() const { return _maxInside; }
    bool AllOk() const { return _ok; }

private:
    // Guards _released, _writes and _threads. The three counters and flags at the end are atomic
    // because the hook changes them outside the lock.
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _released = false;
    int _writes = 0;
    std::vector<std::thread::id> _threads;
    std::atomic<int> _inside{0};
    std::atomic<int> _maxInside{0};
    std::atomic<bool> _ok{true};
};

TEST_F(LevelStore, SavesDuringAWriteAreWrittenWhenItEnds)
{
    ASSERT_TRUE(Start());
    HeldWrites held;
    LevelsSettings settings = Settings();
    std::mutex reportsLock;
    std::vector<LevelsSettings::WriteReport> reports;
    settings.AfterWrite = [&](const LevelsSettings::WriteReport& report)
    {
        {
            // The inner block frees this lock before the hook goes to sleep, so it is not held for
            // the length of the held write.
            std::lock_guard lock(reportsLock);
            reports.push_back(report);
        }
        held.Hook(report.File, report.Ok);
    };
    // This second Init puts the hook in place. The saved copy already exists from the plain start
    // above, so this start has nothing to write; a write here would be held as well, and would add
    // to the two reports expected below.
    ASSERT_TRUE(Levels::Init(settings));

    Levels::SaveAd(1);
    // From here on the first write is known to be under way, so none of the twenty saves below can
    // be merged into it.
    held.WaitForFirstWrite();
    EXPECT_TRUE(LevelParser::IsWriting());
    for (int moves = 1; moves <= 20; ++moves)
        Levels::SaveLevel(Snapshot(0, moves), false); // the winning move, say, then the game quits
    const LevelPack last = Levels::CurrentLevels();

    // Shut down while the first write is still held: the shutdown waits for it and for the
    // newest pending snapshot.
    std::thread releaser(
        [&held]
        {
            // The release has to come from another thread, because the test thread is blocked
            // inside Shutdown. The delay makes it likely that Shutdown is already waiting by then;
            // the expected counts hold either way, since the twenty saves were queued before.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            held.Release();
        });
    Levels::Shutdown();
    releaser.join();

    EXPECT_FALSE(LevelParser::IsWriting());
    // Waiting saves replace one another, so 21 calls need two writes, not 21. Each snapshot holds
    // the whole pack, so skipping the older ones loses nothing.
    EXPECT_EQ(held.Writes(), 2); // the first save, then only the newest of the twenty
    EXPECT_EQ(held.MaxInside(), 1);
    // Each write reports what it carried: the restart count alone (no level), then the twenty
    // saves of level 0 that waited behind it.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].File, SavedPath());
    EXPECT_EQ(reports[0].Merged, 0);
    EXPECT_EQ(reports[0].Level, -1);
    EXPECT_EQ(reports[1].Merged, 20);
    EXPECT_EQ(reports[1].Level, 0);
    EXPECT_TRUE(reports[1].Ok);
    EXPECT_TRUE(held.AllOk());
    // Background saving must not run on the thread that called SaveLevel, or a slow disk would
    // hold up the game.
    for (const auto& id : held.Threads())
        EXPECT_NE(id, std::this_thread::get_id());
    const auto onDisk = LevelParser::ReadLevelPackFile(SavedPath());
    ASSERT_TRUE(onDisk) << onDisk.Error();
    EXPECT_EQ(*onDisk, last);
    EXPECT_EQ(onDisk->Levels()[0].Moves(), 20);
}

TEST_F(LevelStore, SynchronousSavesAreOnDiskWhenTheCallReturns)
{
    std::vector<std::thread::id> threads;
    LevelsSettings settings = Settings(true);
    std::vector<LevelsSettings::WriteReport> reports;
    // This hook needs no lock, unlike the one in the test above: a synchronous save calls it on
    // the saving thread, which the loop over the thread ids confirms.
    settings.AfterWrite = [&](const LevelsSettings::WriteReport& report)
    {
        EXPECT_TRUE(report.Ok);
        reports.push_back(report);
        threads.push_back(std::this_thread::get_id());
    };
    ASSERT_TRUE(Levels::Init(settings)); // the first start writes the saved copy: one call
    for (int moves = 1; moves <= 3; ++moves)
    {
        Levels::SaveLevel(Snapshot(0, moves), false);
        EXPECT_FALSE(LevelParser::IsWriting());
        // The file is read without FinishWrites on purpose, since the save must be complete when
        // SaveLevel returns.
        const auto onDisk = LevelParser::ReadLevelPackFile(SavedPath());
        ASSERT_TRUE(onDisk) << onDisk.Error();
        EXPECT_EQ(onDisk->Levels()[0].Moves(), moves);
    }
    ASSERT_EQ(threads.size(), 4u);
    for (const auto& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // The first copy of the shipped pack carries no save; each later write carries its one.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].Merged, 0);
    EXPECT_EQ(reports[0].Level, -1);
    for (std::size_t i = 1; i < reports.size(); ++i)
    {
        EXPECT_EQ(reports[i].Merged, 1);
        EXPECT_EQ(reports[i].Level, 0);
    }
}

TEST_F(LevelStore, AnUpdateThatAddsLevelsShowsThemToAnOldSavedCopy)
{
    // The player won both levels of an older, two-level pack.
    std::string old = "levels:\n" + LevelText(0) + "  winCount: 1\n  movesBestScore: 3\n" + LevelText(1) +
                      "  moves: 2\nlockMaxLevel: 2\ncurrentLevel: 1\nadCount: 1\n";
    QuorletTest::WriteFile(SavedPath(), old);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Levels::LevelCount(), 5);
    // The levels found in the saved copy keep their progress; numbers 2 to 4, which it lacks, are
    // filled in from the shipped pack.
    EXPECT_EQ(Levels::CurrentLevels().Levels()[0].WinCount(), 1);
    EXPECT_EQ(Levels::CurrentLevels().Levels()[1].Moves(), 2);
    for (int n = 2; n < 5; ++n)
        EXPECT_EQ(Levels::CurrentLevels().Levels()[static_cast<std::size_t>(n)],
                  Levels::OriginalLevels().Levels()[static_cast<std::size_t>(n)]);
    // In the two-level pack a lock of 2 meant one past the last level, both being won. With five
    // levels the same number points at level 2, so it needs no conversion.
    EXPECT_EQ(Levels::LockMaxLevel(), 2); // the first new level is open
    EXPECT_EQ(Levels::AdCount(), 1);
    EXPECT_NE(Levels::BuildLevel(4, false), nullptr);

    Levels::SaveLevel(Snapshot(4, 1), false);
    // The save writes the whole merged pack, so the file grows from two levels to five.
    EXPECT_EQ(OnDisk().Levels().size(), 5u);
}

TEST_F(LevelStore, ASavedCopyWithMoreLevelsThanTheShippedPackKeepsThem)
{
    QuorletTest::WriteFile(SavedPath(), PackText(7, "lockMaxLevel: 6\n"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(Levels::LevelCount(), 7);
    EXPECT_NE(Levels::BuildLevel(6, false), nullptr);
    EXPECT_EQ(Levels::BuildLevel(6, true), nullptr); // no shipped record to restart from
    // Restarting needs a shipped record, so the answer depends on the five shipped levels, 0 to 4,
    // and not on the seven in play.
    EXPECT_TRUE(Levels::CanRestart(4));
    EXPECT_FALSE(Levels::CanRestart(5));
    EXPECT_FALSE(Levels::CanRestart(6));
    EXPECT_FALSE(Levels::CanRestart(7));
    EXPECT_FALSE(Levels::CanRestart(-1));

    // A win of such a level is stored from its snapshot, with the win counted and no moves.
    Levels::SaveLevel(Snapshot(6, 8, 8, 1), true);
    const Level& stored = Levels::CurrentLevels().Levels()[6];
    // The 1 win of the snapshot plus this one makes 2. The 8 moves are reset to 0, there being no
    // shipped count to go back to, and the arcs stay as played.
    EXPECT_EQ(stored.WinCount(), 2);
    EXPECT_EQ(stored.MovesBestScore(), 8);
    EXPECT_EQ(stored.Moves(), 0);
    EXPECT_EQ(stored.Arcs(), Snapshot(6, 0).Arcs());
    EXPECT_EQ(stored.Number(), 6);
    // The lock may go one past the last level, 6, to record that the last level was won.
    EXPECT_EQ(Levels::LockMaxLevel(), 7);
    EXPECT_EQ(Host.Finished, std::vector<int>{6});
}

TEST_F(LevelStore, ARecordWithoutNodesNeverReplacesALevel)
{
    // What a board that did not build leaves behind: an empty record with the level's number.
    QuorletTest::WriteFile(SavedPath(), PackText(7, "lockMaxLevel: 6\ncurrentLevel: 6\n"));
    // Saving is synchronous here, so a bad record that got through would be on disk at once and
    // show in the OnDisk check.
    ASSERT_TRUE(Start(true));
    // A copy and not a reference, since a reference into the store could change along with the
    // record it is compared to.
    const Level before = Levels::CurrentLevels().Levels()[6];
    for (const bool win : {false, true})
    {
        SCOPED_TRACE(win ? "as a win" : "as a move");
        Levels::SaveLevel(
            Level("", "", 6, {}, {}, {0, 0}, {0, 0}, Direction::None, 0, 0, 0.0, 0, std::nullopt), win);
        EXPECT_EQ(Levels::CurrentLevels().Levels()[6], before);
        EXPECT_EQ(OnDisk().Levels().at(6), before);
        EXPECT_NE(Levels::BuildLevel(6, false), nullptr);
    }
    // A real win of level 6 would have raised the lock to 7 and reported the level as finished.
    EXPECT_EQ(Levels::LockMaxLevel(), 6) << "an empty record wins nothing";
    EXPECT_TRUE(Host.Finished.empty());
}

TEST_F(LevelStore, OutOfRangeLevelNumbersAreBroughtIntoRangeOnLoad)
{
    struct Case
    {
        std::string Current, Lock;
        // The lock is brought into 0 to 5 first, then the current level into 0 to 4 and no higher
        // than the lock. So 9 with 99 becomes 4 with 5, and 4 with 3 becomes 3 with 3. The two
        // longest numbers are the ends of the 32-bit range.
        std::int32_t WantCurrent, WantLock;
    };
    // Five levels: the highest unlocked level may be 5, one past the last, which records a
    // won last level.
    const std::vector<Case> cases = {
        {"-3", "-1", 0, 0}, {"9", "99", 4, 5},         {"3", "1", 1, 1},           {"2", "5", 2, 5},
        {"4", "3", 3, 3},   {"0", "2147483647", 0, 5}, {"-2147483648", "0", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("currentLevel " + c.Current + ", lockMaxLevel " + c.Lock);
        QuorletTest::WriteFile(
            SavedPath(), PackText(5, "currentLevel: " + c.Current + "\nlockMaxLevel: " + c.Lock + "\n"));
        ASSERT_TRUE(Start());
        EXPECT_EQ(Levels::CurrentLevelNum(), c.WantCurrent);
        EXPECT_EQ(Levels::LockMaxLevel(), c.WantLock);
        Levels::Shutdown();
    }
}

} // namespace
