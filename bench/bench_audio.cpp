// The game's sounds are made at start, so making all of them must stay well under 100 ms.
// BM_SynthesiseEverything makes the 18 effects and the 2 music tracks, as a start-up does; the
// two halves are timed apart. The counter "realtime_ratio" says how many seconds of sound one
// second of work makes (read it as a ratio within this run, not as an absolute).

#include "engine/audio/SoundSynth.h"

#include <benchmark/benchmark.h>

namespace
{

double TotalSeconds(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips)
{
    double total = 0.0;
    for (const auto& c : clips)
        total += c->Length();
    return total;
}

void BM_SynthesiseEffects(benchmark::State& state)
{
    double seconds = 0.0;
    for (auto _ : state)
    {
        auto clips = engine::SoundSynth::AllEffects();
        seconds = TotalSeconds(clips);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["sound_seconds"] = seconds;
    state.counters["realtime_ratio"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state)
{
    double seconds = 0.0;
    for (auto _ : state)
    {
        auto clips = engine::SoundSynth::AllMusic();
        seconds = TotalSeconds(clips);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["sound_seconds"] = seconds;
    state.counters["realtime_ratio"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEverything(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto effects = engine::SoundSynth::AllEffects();
        auto music = engine::SoundSynth::AllMusic();
        benchmark::DoNotOptimize(effects);
        benchmark::DoNotOptimize(music);
    }
}
BENCHMARK(BM_SynthesiseEverything)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
