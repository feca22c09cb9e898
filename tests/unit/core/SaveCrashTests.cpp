// A game killed while it saves must leave a saved copy that reads, holding one of the packs it
// wrote, never a torn mixture. A child process saves several packs over and over, through the
// background writer or synchronously, and is killed with SIGKILL at random moments. Then two
// games on one data folder: each takes the folder's lock as the game does at start, and the one
// that does not get it plays on without saving; both are killed at random moments.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "engine/storage/DataFolderLock.h"

using Core::Data::Direction;
using Core::Data::Point;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelPackInfo;
using Core::Game::LevelParser;
using Core::Game::LevelsSettings;

namespace
{

// A pack big enough that a write takes a while: 20 levels, told apart by `tag`.
LevelPack BigPack(int tag)
{
    std::vector<Level> levels;
    for (int i = 0; i < 20; ++i)
    {
        std::vector<Point> nodes;
        for (int k = 0; k < 12; ++k)
            nodes.emplace_back(k * 2, (k % 3) * 2);
        levels.emplace_back("Level " + std::to_string(i) + " of pack " + std::to_string(tag), "关卡", i,
                            nodes, std::vector<Core::Data::PointDir>{{{0, 0}, Direction::Right}},
                            nodes.front(), nodes.back(), Direction::None, tag + i, tag, 0.5 * tag, tag % 3,
                            std::nullopt);
    }
    return LevelPack(LevelPackInfo{"Crash test", "", std::to_string(tag)}, tag % 20, std::move(levels), tag,
                     19);
}

[[noreturn]] void SaveForever(const std::vector<LevelPack>& packs, const std::string& folder,
                              const std::string& path, bool background, bool readOnly = false)
{
    // Never outlive the test, whatever happens to the parent.
    alarm(20);
    LevelsSettings settings;
    settings.PersistentDataPath = folder;
    settings.SynchronousSave = !background;
    settings.ReadOnly = readOnly;
    LevelParser::Configure(settings);
    for (std::size_t i = 1;; ++i)
    {
        const LevelPack& pack = packs[i % packs.size()];
        if (background || readOnly)
            LevelParser::SerializeLevelPack(pack, path);
        else if (LevelParser::WriteLevelPackFile(pack, path))
            _exit(3);
    }
}

// One game's saving on the folder: the folder's lock first, as the game takes it at start, then
// saves through the store's own path, which leaves them out when another game holds the folder.
[[noreturn]] void PlayAndSaveForever(const std::vector<LevelPack>& packs, const std::string& folder,
                                     const std::string& path, bool background)
{
    const engine::DataFolderLock lock{std::filesystem::path(folder)};
    SaveForever(packs, folder, path, background, !lock.MayWrite());
}

// The saved copy reads and holds one of `packs`; its index.
std::optional<std::size_t> WhichPack(const std::string& path, const std::vector<LevelPack>& packs)
{
    const auto saved = LevelParser::ReadLevelPackFile(path);
    if (!saved) return std::nullopt;
    for (std::size_t i = 0; i < packs.size(); ++i)
        if (*saved == packs[i]) return i;
    return std::nullopt;
}

TEST(SavedCopyUnderCrashes, AKilledSaveLeavesTheOldOrTheNewPack)
{
    QuorletTest::TempFolder folder;
    const std::string path = folder / "SavedLevels.yaml";
    std::vector<LevelPack> packs;
    for (int tag = 0; tag < 4; ++tag)
        packs.push_back(BigPack(tag));
    // Kill moments are spread over a few writes' time, measured here, so that some land in the
    // middle of a write and some after it.
    long writeMicros = 0;
    for (int i = 0; i < 3; ++i)
    {
        const auto writeStart = std::chrono::steady_clock::now();
        ASSERT_EQ(LevelParser::WriteLevelPackFile(packs[0], path), std::nullopt);
        const long micros = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::steady_clock::now() - writeStart)
                                                  .count());
        writeMicros = i == 0 ? micros : std::min(writeMicros, micros);
    }
    LevelParser::FinishWrites(); // no writer thread may be running across fork()

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayMicros(0, 4 * writeMicros + 2000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int kills = 0;
    std::vector<int> seen(packs.size(), 0);
    while (std::chrono::steady_clock::now() < deadline && kills < 400)
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) SaveForever(packs, folder.Path(), path, kills % 2 == 1);

        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended by itself, status " << status;
        ++kills;

        const auto saved = LevelParser::ReadLevelPackFile(path);
        ASSERT_TRUE(saved) << "after kill " << kills << ": " << saved.Error();
        bool known = false;
        for (std::size_t i = 0; i < packs.size(); ++i)
        {
            if (*saved == packs[i])
            {
                ++seen[i];
                known = true;
            }
        }
        ASSERT_TRUE(known) << "after kill " << kills << " the saved copy holds a pack that was never written";
    }
    EXPECT_GE(kills, 20);
    // The kills landed while writes were happening: the copy changed between them.
    int packsSeen = 0;
    for (const int count : seen)
        packsSeen += count > 0 ? 1 : 0;
    EXPECT_GE(packsSeen, 2);
    std::printf("%d kills, one write takes %ld us; the saved copy held packs 0-3 %d/%d/%d/%d times\n", kills,
                writeMicros, seen[0], seen[1], seen[2], seen[3]);
}

TEST(SavedCopyUnderCrashes, TwoGamesOnOneFolderNeverTearTheSave)
{
    QuorletTest::TempFolder folder;
    const std::string path = folder / "SavedLevels.yaml";
    // The two games' packs are told apart: 0-1 from the first, 2-3 from the second.
    std::vector<LevelPack> packs;
    for (int tag = 0; tag < 4; ++tag)
        packs.push_back(BigPack(tag));
    ASSERT_EQ(LevelParser::WriteLevelPackFile(packs[0], path), std::nullopt);
    LevelParser::FinishWrites();
    const std::vector<LevelPack> first(packs.begin(), packs.begin() + 2);
    const std::vector<LevelPack> second(packs.begin() + 2, packs.end());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayMicros(0, 20000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int rounds = 0;
    int reads = 0;
    while (std::chrono::steady_clock::now() < deadline && rounds < 200)
    {
        std::fflush(nullptr);
        pid_t children[2];
        for (int c = 0; c < 2; ++c)
        {
            children[c] = fork();
            ASSERT_GE(children[c], 0) << "fork failed";
            if (children[c] == 0)
                PlayAndSaveForever(c == 0 ? first : second, folder.Path(), path, rounds % 2 == 1);
        }
        // Read while both run, as a third start would.
        const long wait = delayMicros(random);
        usleep(static_cast<useconds_t>(wait / 2));
        ASSERT_TRUE(WhichPack(path, packs)) << "round " << rounds << ": a torn copy while both games ran";
        ++reads;
        usleep(static_cast<useconds_t>(wait / 2));
        // Killed in either order, one after the other, the copy read after each kill.
        const int firstKilled = static_cast<int>(random() % 2);
        for (int k = 0; k < 2; ++k)
        {
            const pid_t child = children[(firstKilled + k) % 2];
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "a game ended by itself, status " << status;
            ASSERT_TRUE(WhichPack(path, packs)) << "round " << rounds << ": a torn copy after a kill";
            ++reads;
        }
        ++rounds;
    }
    EXPECT_GE(rounds, 10);
    std::printf("%d rounds of two games, %d reads of the saved copy, none torn\n", rounds, reads);
}

} // namespace
