// A game killed while it saves must leave a saved copy that reads, holding one of the packs it
// wrote, never a torn mixture. A child process saves several packs over and over, through the
// background writer or synchronously, and is killed with SIGKILL at random moments.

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
                              const std::string& path, bool background)
{
    // Never outlive the test, whatever happens to the parent.
    alarm(20);
    LevelsSettings settings;
    settings.PersistentDataPath = folder;
    settings.SynchronousSave = !background;
    LevelParser::Configure(settings);
    for (std::size_t i = 1;; ++i)
    {
        const LevelPack& pack = packs[i % packs.size()];
        if (background)
            LevelParser::SerializeLevelPack(pack, path);
        else if (LevelParser::WriteLevelPackFile(pack, path))
            _exit(3);
    }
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
        ASSERT_TRUE(saved) << "after kill " << kills << ": " << saved.Error;
        bool known = false;
        for (std::size_t i = 0; i < packs.size(); ++i)
        {
            if (*saved.Pack == packs[i])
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

} // namespace
