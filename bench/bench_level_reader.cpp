// The level reader's memory and time, set against the yaml-cpp tree reader it replaced, in one
// run. Each case is a text of one shape: a realistic pack of a thousand levels, and the hostile
// shapes a damaged or crafted file can take (a flat list, deep nesting, a big value under a key
// the reader ignores, many ignored keys, many small levels, aliases, one long text).
//
// Counters (read them as ratios within this run):
//   peak_MB  the most heap memory held during the read above what was held before it
//            (counted by this program's own malloc, which stands in front of the C library's,
//            so that libyaml's and yaml-cpp's allocations are counted with ours);
//   input_MB the size of the text; ok = 1 when the text read as a pack.
// The tree reader takes hundreds of megabytes per megabyte of some shapes, so it reads the
// hostile shapes at 1 MB only; the reader reads them at 1 MB and at the 16 MB file-size cap.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "LegacyLevelReader.h"
#include "core/format/LevelParser.h"

namespace
{

using Core::Game::LevelParser;
using Reader = Base::Result<Core::Game::LevelPack> (*)(const std::string&);

Base::Result<Core::Game::LevelPack> NewReader(const std::string& text)
{
    return LevelParser::DeserializeLevelPack(text);
}

// ---- Texts --------------------------------------------------------------------------------------

std::string ThousandLevels()
{
    std::string text = "info: {title: \"Bench\", version: \"1\"}\ncurrentLevel: 12\nlevels:\n";
    for (int n = 0; n < 1000; ++n)
    {
        text += "  - name: \"Level " + std::to_string(n) + "\"\n    moves: 3\n    movesBestScore: 7\n";
        text += "    timeElapsed: 12.5\n    winCount: 1\n    nodes: [";
        for (int i = 0; i < 12; ++i)
            text += std::string(i ? ", " : "") + "[" + std::to_string(i % 4 * 2) + ", " +
                    std::to_string(i / 4 * 2) + "]";
        text += "]\n    arcs:\n";
        for (int i = 0; i < 6; ++i)
            text += "      - {parent: [" + std::to_string(i % 3 * 2) + ", " + std::to_string(i / 3 * 2) +
                    "], direction: Right}\n";
        text += "    startNode: [0, 0]\n    finalNode: [6, 4]\n";
    }
    return text + "adCount: 2\nlockMaxLevel: 12\n";
}

// `head`, then `unit` repeated until the text is `bytes` long, then `tail`.
std::string Repeat(const std::string& head, const std::string& unit, const std::string& tail,
                   std::size_t bytes)
{
    std::string text = head;
    text.reserve(bytes + tail.size());
    while (text.size() + unit.size() + tail.size() <= bytes)
        text += unit;
    return text + tail;
}

std::string Shape(const std::string& name, std::size_t bytes)
{
    if (name == "flat_list") return Repeat("levels: [{arcs: [], nodes: [[0", ",0", "]]}]\n", bytes);
    if (name == "deep_nesting")
    {
        const std::size_t half = (bytes - 16) / 2;
        return "levels: []\nx: " + std::string(half, '[') + std::string(half, ']') + "\n";
    }
    if (name == "ignored_value") return Repeat("levels: []\nfuture: [0", ",0", "]\n", bytes);
    if (name == "ignored_keys")
    {
        std::string text = "levels: []\nfuture:\n";
        text.reserve(bytes);
        for (std::size_t i = 0; text.size() + 16 <= bytes; ++i)
            text += "  k" + std::to_string(i) + ": 0\n";
        return text;
    }
    if (name == "small_levels") return Repeat("levels:\n", "- {nodes: [[0,0]], arcs: []}\n", "", bytes);
    if (name == "aliases")
    {
        std::string text = "shared: &n [";
        for (int i = 0; i < 1000; ++i)
            text += "[" + std::to_string(i) + ", 0],";
        text += "[0, 1]]\n";
        return Repeat(text + "levels:\n", "- {nodes: *n, arcs: []}\n", "", bytes);
    }
    if (name == "long_text")
        return Repeat("levels: [{nodes: [[0,0]], arcs: [], name: \"", "x", "\"}]\n", bytes);
    return {};
}

// ---- Memory -------------------------------------------------------------------------------------

std::atomic<std::size_t> HeapNow{0};
std::atomic<std::size_t> HeapPeak{0};

void Allocated(void* p)
{
    if (p == nullptr) return;
    const std::size_t now = HeapNow += malloc_usable_size(p);
    std::size_t peak = HeapPeak.load();
    while (now > peak && !HeapPeak.compare_exchange_weak(peak, now))
    {
    }
}

void Freed(void* p)
{
    if (p != nullptr) HeapNow -= malloc_usable_size(p);
}

// The peak heap memory of one read above the level before it, in megabytes.
double PeakMegabytes(Reader read, const std::string& text, bool& ok)
{
    const std::size_t before = HeapNow.load();
    HeapPeak = before;
    {
        const auto result = read(text);
        ok = result.HasValue();
    }
    return static_cast<double>(HeapPeak.load() - before) / (1024.0 * 1024.0);
}

void Measure(benchmark::State& state, Reader read, const std::string& text)
{
    bool ok = false;
    const double peak = PeakMegabytes(read, text, ok);
    for (auto _ : state)
    {
        auto result = read(text);
        benchmark::DoNotOptimize(result);
    }
    state.counters["peak_MB"] = peak;
    state.counters["input_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["ok"] = ok ? 1 : 0;
}

void RegisterAll()
{
    static const std::string thousand = ThousandLevels();
    benchmark::RegisterBenchmark("pack_1000_levels/tree_reader", [](benchmark::State& s)
                                 { Measure(s, Bench::LegacyDeserializeLevelPack, thousand); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pack_1000_levels/reader",
                                 [](benchmark::State& s) { Measure(s, NewReader, thousand); })
        ->Unit(benchmark::kMillisecond);

    constexpr std::size_t OneMegabyte = 1u << 20;
    for (const char* shape : {"flat_list", "deep_nesting", "ignored_value", "ignored_keys", "small_levels",
                              "aliases", "long_text"})
    {
        const std::string name = shape;
        benchmark::RegisterBenchmark(
            (name + "_1MB/tree_reader").c_str(), [name](benchmark::State& s)
            { Measure(s, Bench::LegacyDeserializeLevelPack, Shape(name, OneMegabyte)); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((name + "_1MB/reader").c_str(), [name](benchmark::State& s)
                                     { Measure(s, NewReader, Shape(name, OneMegabyte)); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((name + "_16MB/reader").c_str(), [name](benchmark::State& s)
                                     { Measure(s, NewReader, Shape(name, LevelParser::MaxFileBytes - 64)); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

} // namespace

// The C library's allocator, counted.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* p);

    void* malloc(std::size_t size)
    {
        void* p = __libc_malloc(size);
        Allocated(p);
        return p;
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        void* p = __libc_calloc(count, size);
        Allocated(p);
        return p;
    }
    void* realloc(void* old, std::size_t size)
    {
        Freed(old);
        void* p = __libc_realloc(old, size);
        if (p == nullptr && old != nullptr && size != 0) Allocated(old); // the old block is still there
        Allocated(p);
        return p;
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        void* p = __libc_memalign(alignment, size);
        Allocated(p);
        return p;
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        void* p = __libc_memalign(alignment, size);
        Allocated(p);
        return p;
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr) return 12; // ENOMEM
        Allocated(p);
        *out = p;
        return 0;
    }
    void free(void* p)
    {
        Freed(p);
        __libc_free(p);
    }
}

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
