// The solver and the level generator.
//
// BM_SolveShippedPack solves every level of the shipped pack from its start, as `quorlet-levels
// solve` and the pack's tests do; the goal is well under a second for the whole pack in a release
// build ("positions" counts what the searches kept). BM_SolveHintMidPlay is the search a hint
// makes: the last level of the pack from halfway along its best line. BM_GenerateAtPar reports
// the generator's rate ("levels_per_second") for 6 x 6 boards at par 6 to 8 and at par 12 on
// 7 x 7 boards. Read the figures as ratios within one run.

#include <benchmark/benchmark.h>

#include <string>

#include "core/builders/GameBoardBuilder.h"
#include "core/format/LevelParser.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/solve/LevelGenerator.h"
#include "core/solve/Solver.h"

namespace
{

const Core::Game::LevelPack& ShippedPack()
{
    static const Core::Game::LevelPack pack = []
    {
        auto result = Core::Game::LevelParser::ReadLevelPackFile(std::string(QUORLET_BENCH_ASSETS) +
                                                                 "/Levels/BeginnerLevels.yaml");
        return result ? *result : Core::Game::LevelPack();
    }();
    return pack;
}

void BM_SolveShippedPack(benchmark::State& state)
{
    const auto& pack = ShippedPack();
    if (pack.Levels().empty())
    {
        state.SkipWithError("the shipped pack cannot be read");
        return;
    }
    std::size_t positions = 0;
    for (auto _ : state)
    {
        positions = 0;
        for (const auto& level : pack.Levels())
        {
            const auto result = Core::Solve::Solver::SolveLevel(level);
            positions += result.Positions;
            benchmark::DoNotOptimize(result.Pushes);
        }
    }
    state.counters["levels"] = static_cast<double>(pack.Levels().size());
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_SolveShippedPack)->Unit(benchmark::kMillisecond);

void BM_SolveHintMidPlay(benchmark::State& state)
{
    const auto& pack = ShippedPack();
    if (pack.Levels().empty())
    {
        state.SkipWithError("the shipped pack cannot be read");
        return;
    }
    const auto& level = pack.Levels().back();
    Core::Game::Puzzle puzzle(Core::Builders::GameBoardBuilder::BuildBoard(level));
    const auto line = Core::Solve::Solver::Solve(puzzle).Swipes;
    for (std::size_t i = 0; i < line.size() / 2; ++i)
        Core::Game::SwipeRule::Play(puzzle, line[i]);
    for (auto _ : state)
    {
        const auto result = Core::Solve::Solver::Solve(puzzle);
        benchmark::DoNotOptimize(result.Swipes);
    }
}
BENCHMARK(BM_SolveHintMidPlay)->Unit(benchmark::kMillisecond);

void BM_GenerateAtPar(benchmark::State& state)
{
    Core::Solve::GenerateOptions options;
    options.Count = 10;
    options.Width = options.Height = static_cast<std::int32_t>(state.range(0));
    options.MinPar = static_cast<std::int32_t>(state.range(1));
    options.MaxPar = static_cast<std::int32_t>(state.range(2));
    std::uint64_t seed = 1;
    std::size_t levels = 0;
    for (auto _ : state)
    {
        options.Seed = seed++;
        const auto report = Core::Solve::LevelGenerator::Generate(options);
        levels += report.Levels.size();
    }
    state.counters["levels_per_second"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
// Ten levels an iteration; the par-12 run takes seconds, so it runs once.
BENCHMARK(BM_GenerateAtPar)->Args({6, 6, 8})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GenerateAtPar)->Args({7, 12, 12})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
