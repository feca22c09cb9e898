// What a save after a move costs the main thread: Levels::SaveLevel with the shipped pack (60
// levels) and with a saved copy of 1 000 levels, side by side in one run. Only the call itself
// is timed (the snapshot and the hand-over to the writer); the write runs on the writer thread
// and is waited for, untimed, before the next save, so that every save starts a write of its own.
//
// Counters, per pack: `shipped_us` and `pack1000_us` (the mean main-thread time of one save),
// `ratio` (1 000 levels against the shipped pack; 1 when the cost does not grow with the pack),
// and `frame_share_1000` (the 1 000-level save as a share of a 16.7 ms frame; the goal is under
// 0.01). Read them as ratios within one run.

#include "core/game/ILevelsHost.h"
#include "core/game/LevelParser.h"
#include "core/game/Levels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelParser;
using Core::Game::Levels;

constexpr int SavesPerStart = 40;
constexpr double FrameSeconds = 1.0 / 60.0;

// The shipped resources from the source tree; no analytics.
class BenchHost : public Core::Game::ILevelsHost
{
public:
    std::optional<std::string> ReadTextResource(const std::string& path) override
    {
        std::ifstream in(fs::path(QUORLET_BENCH_ASSETS) / (path + ".yaml"), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void FinishLevel(int) override {}
    void CustomEvent(const std::string&) override {}
    void LogWarning(const std::string&) override {}
};

struct Folder
{
    fs::path Path;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorlet-bench-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        Path = pattern;
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

// A saved copy of `count` levels: the shipped ones over and over, numbered in order.
void WriteBigCopy(const fs::path& dir, int count)
{
    auto shipped = LevelParser::ReadLevelPackFile(
        (fs::path(QUORLET_BENCH_ASSETS) / "Levels" / "BeginnerLevels.yaml").string());
    if (!shipped) throw std::runtime_error(shipped.Error);
    const auto& from = shipped.Pack->Levels();
    std::vector<Level> levels;
    for (int i = 0; i < count; ++i)
    {
        const Level& l = from[static_cast<std::size_t>(i) % from.size()];
        levels.emplace_back(l.Name() + " " + std::to_string(i), l.Description(), i, l.Nodes(), l.Arcs(),
                            l.StartNode(), l.FinalNode(), l.StartPull(), l.Moves(), l.MovesBestScore(),
                            l.TimeElapsed(), l.WinCount(),
                            l.Tutorial() ? std::optional(*l.Tutorial()) : std::nullopt);
    }
    LevelPack pack(shipped.Pack->PackInfo(), 0, std::move(levels), LevelPack::DefaultAdCount, count - 1);
    if (auto error = LevelParser::WriteLevelPackFile(pack, (dir / "SavedLevels.yaml").string()))
        throw std::runtime_error(*error);
}

// The mean main-thread seconds of one save after a move, with the store started on `dir`.
double MeanSaveSeconds(const fs::path& dir, BenchHost& host)
{
    Core::Game::LevelsSettings settings;
    settings.PersistentDataPath = dir.string();
    settings.Host = &host;
    if (!Levels::Init(settings)) throw std::runtime_error(Levels::InitError());
    // A level in play: the sixth, as the board hands it over after a move.
    const Level level = Levels::CurrentLevels().Levels()[5];
    double total = 0.0;
    for (int i = 0; i < SavesPerStart; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        Levels::SaveLevel(level, false);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        LevelParser::FinishWrites();
    }
    Levels::Shutdown();
    return total / SavesPerStart;
}

void BM_SaveAfterMoveShippedAnd1000(benchmark::State& state)
{
    BenchHost host;
    Folder shipped;
    Folder big;
    WriteBigCopy(big.Path, 1000);
    double shippedSeconds = 0.0;
    double bigSeconds = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        shippedSeconds += MeanSaveSeconds(shipped.Path, host);
        bigSeconds += MeanSaveSeconds(big.Path, host);
        ++runs;
    }
    shippedSeconds /= runs;
    bigSeconds /= runs;
    state.counters["shipped_us"] = shippedSeconds * 1e6;
    state.counters["pack1000_us"] = bigSeconds * 1e6;
    state.counters["ratio"] = bigSeconds / shippedSeconds;
    state.counters["frame_share_shipped"] = shippedSeconds / FrameSeconds;
    state.counters["frame_share_1000"] = bigSeconds / FrameSeconds;
}
BENCHMARK(BM_SaveAfterMoveShippedAnd1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
