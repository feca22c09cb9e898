// One frame's update of 30 000 live float tweens (in-out sine, back and forth without end,
// each with a step action that stores its value in an array), with our tween manager and with
// tweeny doing the same work. Every heap allocation of the process is counted; the counter
// "allocs_per_update" is what one frame's update allocates once the tweens are running.
//
//   cmake --preset release && cmake --build --preset release --target bench_tweens
//   build/release/bench/bench_tweens

#include <atomic>
#include <cstdint> // before tweeny, which uses the fixed-width types without including it
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"

namespace
{

std::atomic<std::int64_t> g_allocations{0};

constexpr int TweenCount = 30000;
constexpr float FrameSeconds = 0.016f;
constexpr std::int32_t FrameMilliseconds = 16;

// Durations spread over 1.0 .. 1.99 s so the tweens are not in lock step.
float DurationSeconds(int i)
{
    return 1.0f + static_cast<float>(i % 100) * 0.01f;
}

void ReportAllocations(benchmark::State& state, std::int64_t before)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / (iterations > 0 ? iterations : 1.0);
    state.counters["tweens"] = TweenCount;
    state.SetItemsProcessed(state.iterations() * TweenCount);
}

void BM_TweenUpdate30k_Ours(benchmark::State& state)
{
    std::vector<float> sink(TweenCount, 0.0f);
    engine::TweenManager tweens(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
    {
        float* out = &sink[static_cast<std::size_t>(i)];
        tweens.Value(nullptr, 0.0f, 1.0f, DurationSeconds(i), [out](float v) { *out = v; })
            .SetEase(engine::EaseKind::InOutSine)
            .SetLoopPingPong();
    }
    // New tweens take their first step in the update after the one that follows their start.
    tweens.Update(FrameSeconds);
    tweens.Update(FrameSeconds);
    const std::int64_t before = g_allocations.load();
    for (auto _ : state)
    {
        tweens.Update(FrameSeconds);
        benchmark::DoNotOptimize(sink.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    if (tweens.Count() != TweenCount) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_TweenUpdate30k_Ours)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate30k_Tweeny(benchmark::State& state)
{
    std::vector<float> sink(TweenCount, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
    {
        float* out = &sink[static_cast<std::size_t>(i)];
        auto t = tweeny::from(0.0f)
                     .to(1.0f)
                     .during(static_cast<std::uint16_t>(DurationSeconds(i) * 1000.0f))
                     .via(tweeny::easing::sinusoidalInOut);
        t.onStep(
            [out](float v)
            {
                *out = v;
                return false;
            });
        tweens.push_back(std::move(t));
    }
    // Back and forth without end, like ours: turn round at either end.
    auto frame = [&]
    {
        for (auto& t : tweens)
        {
            t.step(FrameMilliseconds);
            const float p = t.progress();
            if (p >= 1.0f)
                t.backward();
            else if (p <= 0.0f)
                t.forward();
        }
    };
    frame();
    frame();
    const std::int64_t before = g_allocations.load();
    for (auto _ : state)
    {
        frame();
        benchmark::DoNotOptimize(sink.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TweenUpdate30k_Tweeny)->Unit(benchmark::kMicrosecond);

// A whole frame of the engine in the steady state of a board being played: objects with
// per-frame and fixed-step components, input hooks, and endless tweens of every transform kind
// on them. Reported for its allocation count ("allocs_per_frame", expected 0); the time is
// for information only.
struct Spinner : engine::Component
{
    float angle = 0.0f;
    void FixedUpdate() override { angle += 1.0f; }
    void Update() override { GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f}); }
};

void BM_EngineFrame_SteadyState(benchmark::State& state)
{
    engine::Engine engine;
    engine.Tweens().Init(TweenCount);
    int inputEvents = 0;
    engine.AddHook(engine::FramePhase::Input, [&inputEvents] { ++inputEvents; });
    engine::Scene& scene = engine.GetScene();
    auto& board = scene.CreateGameObject("PuzzleGame");
    for (int i = 0; i < 200; ++i)
    {
        auto& node = scene.CreateGameObject("Node", &board.GetTransform());
        node.AddComponent<Spinner>();
        auto& rotor = scene.CreateGameObject("Rotor", &node.GetTransform());
        engine::TweenManager& tweens = engine.Tweens();
        tweens.MoveLocal(node, {1.0f, 2.0f, 3.0f}, DurationSeconds(i)).SetLoopPingPong();
        tweens.Scale(rotor, {1.15f, 1.15f, 1.15f}, DurationSeconds(i + 7)).SetLoopPingPong();
        tweens.RotateAround(rotor, {1.0f, 0.0f, 0.0f}, 90.0f, DurationSeconds(i + 3)).SetLoopRestart();
        tweens.Alpha(node, 0.0f, DurationSeconds(i + 5)).SetLoopPingPong();
    }
    for (int i = 0; i < 10; ++i)
        engine.Frame(FrameSeconds);
    const std::int64_t before = g_allocations.load();
    for (auto _ : state)
        engine.Frame(FrameSeconds);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / (iterations > 0 ? iterations : 1.0);
    benchmark::DoNotOptimize(inputEvents);
}
BENCHMARK(BM_EngineFrame_SteadyState)->Unit(benchmark::kMicrosecond);

} // namespace

// Counting replacements of the global allocation functions. GCC 12 takes the free() in the
// replacement delete for a mismatch with operator new, although both are ours and use malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK_MAIN();
