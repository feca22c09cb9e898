// The main thread's cost of a save after a move, with the shipped pack and with a pack of a
// thousand levels, side by side in one run, set against the save it replaced:
//
//   bench_save [--saves N]
//
// A save is Levels::SaveLevel on the level in play (one more move), through the real store in
// a temporary folder with the background writer on. Three cases of the writer:
//   idle   the writer has finished the previous save and waits for the next (the usual case in
//          play: moves are far apart, a write takes a few milliseconds); the save wakes it;
//   busy   saves back to back, so most of them wait as the pending snapshot;
//   start  the writer thread has been ended (FinishWrites, as at shut-down), so the save starts
//          it again: the first save of a session.
// The old save, kept here for the comparison, stored the level in a plain vector of records and
// turned the whole pack into its serialised form on the main thread (LevelPackSer::Create);
// only that part is timed, so the old figure is a lower bound of what it cost.
//
// Each figure is the median of N saves (wall clock, steady_clock, one save at a time), in
// milliseconds, and as a share of a 16.7 ms frame; the goal is under 1 % (0.17 ms) for both
// packs. Read the ratios within one run.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/format/ILevelsHost.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelsSettings.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"
#include "support/TempFolder.h"

namespace
{

using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelParser;
using Core::Game::Levels;
using Clock = std::chrono::steady_clock;

constexpr double FrameMs = 1000.0 / 60.0;
constexpr double GoalMs = FrameMs / 100.0;

class BenchHost : public Core::Game::ILevelsHost
{
public:
    explicit BenchHost(std::string packText) : _packText(std::move(packText)) {}
    std::optional<std::string> ReadTextResource(const std::string&) override { return _packText; }
    void FinishLevel(int) override {}
    void CustomEvent(const std::string&) override {}
    void LogWarning(const std::string& message) override
    {
        std::fprintf(stderr, "warning: %s\n", message.c_str());
    }

private:
    std::string _packText;
};

// The shipped pack's levels repeated (numbered anew) up to `count` levels.
LevelPack Repeated(const LevelPack& shipped, int count)
{
    std::vector<Level> levels;
    for (int n = 0; n < count; ++n)
    {
        const Level& l = shipped.Levels()[static_cast<std::size_t>(n) % shipped.Levels().size()];
        levels.emplace_back(l.Name(), l.Description(), n, l.Nodes(), l.Arcs(), l.StartNode(), l.FinalNode(),
                            l.StartPull(), l.Moves(), l.MovesBestScore(), l.TimeElapsed(), l.WinCount(),
                            l.Tutorial() ? std::optional(*l.Tutorial()) : std::nullopt);
    }
    return LevelPack(shipped.PackInfo(), 0, std::move(levels), 2, 0);
}

// Level `n` of `pack` with `moves` moves made.
Level InPlay(const LevelPack& pack, int n, std::int64_t moves)
{
    const Level& l = pack.Levels()[static_cast<std::size_t>(n)];
    return Level(l.Name(), l.Description(), n, l.Nodes(), l.Arcs(), l.StartNode(), l.FinalNode(),
                 l.StartPull(), moves, l.MovesBestScore(),
                 l.TimeElapsed() + 0.25 * static_cast<double>(moves), l.WinCount(),
                 l.Tutorial() ? std::optional(*l.Tutorial()) : std::nullopt);
}

// ---- The old save, kept for the comparison ------------------------------------------------------

// The player's pack as the old store held it: a plain vector of records.
struct OldStore
{
    LevelPack Fields; // info, current level, restarts, unlocked level
    std::vector<Level> Records;
};

// The old save's main-thread part: the record stored, then the whole pack turned into its
// serialised form for the writer.
LevelParser::LevelPackSer OldSave(OldStore& store, const Level& level)
{
    const auto index = static_cast<std::size_t>(level.Number());
    Level record = level;
    store.Fields.SetCurrentLevelNum(level.Number());
    store.Records[index] = std::move(record);
    LevelParser::LevelPackSer ser;
    ser.Info = store.Fields.PackInfo();
    ser.CurrentLevel = store.Fields.CurrentLevelNum();
    std::vector<LevelParser::LevelSer> levels;
    levels.reserve(store.Records.size());
    for (const auto& each : store.Records)
        levels.push_back(LevelParser::LevelSer::Create(each));
    ser.Levels = std::move(levels);
    ser.AdCount = store.Fields.AdCount();
    ser.LockMaxLevel = store.Fields.LockMaxLevel();
    return ser;
}

// ---- Timing ---------------------------------------------------------------------------------------

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The calling thread's processor time of each timed call, beside the wall-clock times: the wall
// clock also counts the moments the thread is not running (another thread woken in its place
// on a loaded machine), the processor time only the work the save does.
std::vector<double> g_cpuSamples;

double TimeMs(const std::function<void()>& run)
{
    const double cpuStart = ThreadCpuMs();
    const auto start = Clock::now();
    run();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    g_cpuSamples.push_back(ThreadCpuMs() - cpuStart);
    return wall;
}

// The median processor time of the calls timed since the last call.
double CpuMedian()
{
    const double median = Median(g_cpuSamples);
    g_cpuSamples.clear();
    return median;
}

struct Figures
{
    std::size_t Levels = 0;
    std::size_t FileBytes = 0;
    double OldMs = 0;
    double IdleMs = 0;
    double BusyMs = 0;
    double StartMs = 0;
    double MaxIdleMs = 0;
    double OldCpuMs = 0;
    double IdleCpuMs = 0;
    double BusyCpuMs = 0;
    double StartCpuMs = 0;
    double MaxIdleCpuMs = 0;
};

Figures Measure(const LevelPack& pack, int saves)
{
    Figures figures;
    figures.Levels = pack.Levels().size();
    const std::string text = LevelParser::ToYaml(pack);
    figures.FileBytes = text.size();
    const int level = static_cast<int>(pack.Levels().size() / 2);

    // The old save.
    {
        OldStore store{pack, pack.Levels()};
        std::vector<double> samples;
        for (int i = 0; i < saves; ++i)
        {
            const Level move = InPlay(pack, level, i + 1);
            std::optional<LevelParser::LevelPackSer> snapshot;
            samples.push_back(TimeMs([&] { snapshot = OldSave(store, move); }));
        }
        figures.OldMs = Median(samples);
        figures.OldCpuMs = CpuMedian();
    }

    // The store's save, through a real folder and the background writer.
    TestSupport::TempFolder folder("quorlet-bench-save-");
    BenchHost host(text);
    std::mutex mutex;
    std::condition_variable written;
    int writes = 0;
    Core::Game::LevelsSettings settings;
    settings.PersistentDataPath = folder.Path().string();
    settings.Host = &host;
    settings.AfterWrite = [&](const Core::Game::LevelsSettings::WriteReport&)
    {
        std::lock_guard lock(mutex);
        ++writes;
        written.notify_all();
    };
    // Not timed: waits until the writer has written the save before, and a moment longer, so
    // that it is back waiting for the next.
    const auto waitForWrites = [&](int count)
    {
        std::unique_lock lock(mutex);
        written.wait(lock, [&] { return writes >= count; });
        lock.unlock();
        while (LevelParser::IsWriting())
            std::this_thread::yield();
    };
    if (!Levels::Init(settings))
    {
        std::fprintf(stderr, "bench_save: the store did not start: %s\n", Levels::InitError().c_str());
        std::exit(1);
    }
    std::int64_t moves = 0;
    {
        std::vector<double> samples;
        for (int i = 0; i < saves; ++i)
        {
            const Level move = InPlay(pack, level, ++moves);
            LevelParser::FinishWrites(); // not timed: the previous write is on disk, the thread gone
            samples.push_back(TimeMs([&] { Levels::SaveLevel(move, false); }));
        }
        figures.StartMs = Median(samples);
        figures.StartCpuMs = CpuMedian();
    }
    {
        std::vector<double> samples;
        for (int i = 0; i < saves; ++i)
        {
            const Level move = InPlay(pack, level, ++moves);
            int before = 0;
            {
                std::lock_guard lock(mutex);
                before = writes;
            }
            samples.push_back(TimeMs([&] { Levels::SaveLevel(move, false); }));
            waitForWrites(before + 1);
        }
        figures.IdleMs = Median(samples);
        figures.MaxIdleMs = *std::max_element(samples.begin(), samples.end());
        figures.MaxIdleCpuMs = *std::max_element(g_cpuSamples.begin(), g_cpuSamples.end());
        figures.IdleCpuMs = CpuMedian();
    }
    {
        std::vector<double> samples;
        for (int i = 0; i < saves; ++i)
        {
            const Level move = InPlay(pack, level, ++moves);
            samples.push_back(TimeMs([&] { Levels::SaveLevel(move, false); }));
        }
        figures.BusyMs = Median(samples);
        figures.BusyCpuMs = CpuMedian();
    }
    Levels::Shutdown();
    // The last save is the one on disk.
    const auto onDisk = LevelParser::ReadLevelPackFile(folder / "SavedLevels.yaml");
    if (!onDisk || onDisk->Levels()[static_cast<std::size_t>(level)].Moves() != moves)
    {
        std::fprintf(stderr, "bench_save: the saved copy does not hold the last save\n");
        std::exit(1);
    }
    return figures;
}

std::string Share(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f %%", 100.0 * ms / FrameMs);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    int saves = 300;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--saves") == 0 && i + 1 < argc)
            saves = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fprintf(stderr, "usage: bench_save [--saves N]\n");
            return 2;
        }
    }
    const auto shippedResult =
        LevelParser::ReadLevelPackFile(std::string(QUORLET_BENCH_ASSETS) + "/Levels/BeginnerLevels.yaml");
    if (!shippedResult)
    {
        std::fprintf(stderr, "bench_save: %s\n", shippedResult.Error().c_str());
        return 1;
    }
    const LevelPack& shipped = *shippedResult;
    const Figures small = Measure(shipped, saves);
    const Figures large = Measure(Repeated(shipped, 1000), saves);

    std::printf(
        "Main-thread cost of a save after a move (median of %d saves, ms; share of a 16.7 ms frame)\n",
        saves);
    std::printf("%-28s %16s %16s\n", "", "shipped pack", "1 000 levels");
    std::printf("%-28s %16zu %16zu\n", "levels", small.Levels, large.Levels);
    std::printf("%-28s %16zu %16zu\n", "saved file (bytes)", small.FileBytes, large.FileBytes);
    std::printf("%-28s %16.4f %16.4f\n", "old save (deep copy) ms", small.OldMs, large.OldMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer idle ms", small.IdleMs, large.IdleMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer busy ms", small.BusyMs, large.BusyMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer start ms", small.StartMs, large.StartMs);
    std::printf("%-28s %16.4f %16.4f\n", "slowest save, writer idle", small.MaxIdleMs, large.MaxIdleMs);
    std::printf("processor time of the main thread (median, ms):\n");
    std::printf("%-28s %16.4f %16.4f\n", "old save (deep copy)", small.OldCpuMs, large.OldCpuMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer idle", small.IdleCpuMs, large.IdleCpuMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer busy", small.BusyCpuMs, large.BusyCpuMs);
    std::printf("%-28s %16.4f %16.4f\n", "save, writer start", small.StartCpuMs, large.StartCpuMs);
    std::printf("%-28s %16.4f %16.4f\n", "slowest save, writer idle", small.MaxIdleCpuMs, large.MaxIdleCpuMs);
    std::printf("%-28s %15.1fx %15.1fx\n", "old / idle", small.OldCpuMs / small.IdleCpuMs,
                large.OldCpuMs / large.IdleCpuMs);
    std::printf("wall clock, share of a frame:\n");
    std::printf("%-28s %16s %16s\n", "old save, share of frame", Share(small.OldMs).c_str(),
                Share(large.OldMs).c_str());
    std::printf("%-28s %16s %16s\n", "save idle, share of frame", Share(small.IdleMs).c_str(),
                Share(large.IdleMs).c_str());
    std::printf("%-28s %16s %16s\n", "save busy, share of frame", Share(small.BusyMs).c_str(),
                Share(large.BusyMs).c_str());
    std::printf("%-28s %16s %16s\n", "save start, share of frame", Share(small.StartMs).c_str(),
                Share(large.StartMs).c_str());
    std::printf("%-28s %15.1fx %15.1fx\n", "old / idle", small.OldMs / small.IdleMs,
                large.OldMs / large.IdleMs);
    std::printf("%-28s %15.2fx\n", "idle: 1 000 / shipped", large.IdleMs / small.IdleMs);
    const double worst =
        std::max({small.IdleMs, small.BusyMs, small.StartMs, large.IdleMs, large.BusyMs, large.StartMs});
    const bool met = worst < GoalMs;
    std::printf("goal: under %.3f ms (1 %% of a frame) for both packs: %s (worst median %.4f ms)\n", GoalMs,
                met ? "met" : "NOT met", worst);
    return 0;
}
