// The game's sounds are made at start, so making all of them must stay well under 100 ms.
// BM_SynthesiseEverything makes the 18 effects and the 2 music tracks, as a start-up does; the
// two halves are timed apart. The counter "realtime_ratio" says how many seconds of sound one
// second of work makes (read it as a ratio within this run, not as an absolute).

#include "view/audio/GameSounds.h"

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

using View::Control::GameClip;
using View::Control::GameClipCount;
using View::Control::GameSounds;
using View::Control::MusicClip;
using View::Control::MusicClipCount;

// Fresh clips every time (the game's shared set is made once per process).
std::vector<std::shared_ptr<const engine::AudioClip>> AllEffects()
{
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (int i = 0; i < GameClipCount; ++i)
        clips.push_back(GameSounds::MakeEffect(static_cast<GameClip>(i)));
    return clips;
}

std::vector<std::shared_ptr<const engine::AudioClip>> AllMusic()
{
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (int i = 0; i < MusicClipCount; ++i)
        clips.push_back(GameSounds::MakeMusic(static_cast<MusicClip>(i)));
    return clips;
}

void BM_SynthesiseEffects(benchmark::State& state)
{
    MeasureClips(state, &AllEffects);
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state)
{
    MeasureClips(state, &AllMusic);
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEverything(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto effects = AllEffects();
        auto music = AllMusic();
        benchmark::DoNotOptimize(effects);
        benchmark::DoNotOptimize(music);
    }
}
BENCHMARK(BM_SynthesiseEverything)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
