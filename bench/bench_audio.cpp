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

// Times `make` (all effects, or all music) and reports how much sound one run makes.
void MeasureClips(benchmark::State& state, std::vector<std::shared_ptr<const engine::AudioClip>> (*make)())
{
    double seconds = 0.0;
    for (auto _ : state)
    {
        auto clips = make();
        seconds = TotalSeconds(clips);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["sound_seconds"] = seconds;
    state.counters["realtime_ratio"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SynthesiseEffects(benchmark::State& state)
{
    MeasureClips(state, &engine::SoundSynth::AllEffects);
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state)
{
    MeasureClips(state, &engine::SoundSynth::AllMusic);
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
