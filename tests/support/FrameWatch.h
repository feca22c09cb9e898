#pragma once

// Watches every frame of a game run for work without end. Two bounds, both far above anything a
// real frame does:
//   - steps of repeated work (engine::ScriptProbe::WorkSteps: swipes taken from a board's queue),
//     of which a frame takes a handful at most;
//   - the main thread's CPU time, a backstop for any other loop (a real frame under the
//     sanitizers on a slow machine takes well under a second).
// A frame that ends past a bound is a test failure naming it. A frame that never ends cannot be
// failed from inside, so a watcher thread checks the frame running now, and once it is past a
// bound prints the frame, the round and what the frame was doing, and ends the process with
// status 1 (the test command shows it as a failed test instead of hanging until its timeout).
//
// Usage: construct after the runner has started (it hooks the engine's frame phases), keep it
// for the run, read the figures (the largest frame seen) afterwards.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"

namespace TestSupport
{

class FrameWatch
{
public:
    struct Limits
    {
        std::uint64_t WorkSteps = 10'000;
        double CpuSeconds = 120.0;
    };

    // `label` names the run in a message ("seed 3, round 5").
    FrameWatch(engine::Engine& engine, std::string label) : FrameWatch(engine, std::move(label), Limits()) {}
    FrameWatch(engine::Engine& engine, std::string label, Limits limits)
        : _engine(engine), _label(std::move(label)), _limits(limits)
    {
        pthread_getcpuclockid(pthread_self(), &_mainClock);
        _begin = _engine.AddHook(engine::FramePhase::Input, [this] { BeginFrame(); });
        _end = _engine.AddHook(engine::FramePhase::EndOfFrame, [this] { EndFrame(); });
        _watcher = std::thread([this] { Watch(); });
    }

    ~FrameWatch()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _watcher.join();
        _engine.RemoveHook(_begin);
        _engine.RemoveHook(_end);
    }

    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // The largest figures of a finished frame, and the frame they came in.
    std::uint64_t MostWorkSteps() const { return _mostSteps; }
    double MostCpuSeconds() const { return _mostCpu; }
    std::int64_t SlowestFrame() const { return _slowestFrame; }

    // A few words about what the game is doing, kept by the main thread for the message.
    void Note(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _note = what;
    }

private:
    double MainCpu() const
    {
        timespec t{};
        clock_gettime(_mainClock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    void BeginFrame()
    {
        _frameSteps.store(engine::ScriptProbe::WorkSteps(), std::memory_order_relaxed);
        _frameCpu.store(MainCpu(), std::memory_order_relaxed);
        _gameTime.store(_engine.GetTime().UnscaledElapsed(), std::memory_order_relaxed);
        _frame.fetch_add(1, std::memory_order_release);
        _inFrame.store(true, std::memory_order_release);
    }

    void EndFrame()
    {
        _inFrame.store(false, std::memory_order_release);
        const std::uint64_t steps =
            engine::ScriptProbe::WorkSteps() - _frameSteps.load(std::memory_order_relaxed);
        const double cpu = MainCpu() - _frameCpu.load(std::memory_order_relaxed);
        const std::int64_t frame = _frame.load(std::memory_order_relaxed);
        if (steps > _mostSteps) _mostSteps = steps;
        if (cpu > _mostCpu)
        {
            _mostCpu = cpu;
            _slowestFrame = frame;
        }
        EXPECT_LE(steps, _limits.WorkSteps)
            << _label << ", frame " << frame << ": " << steps << " queued swipes taken in one frame";
        EXPECT_LE(cpu, _limits.CpuSeconds)
            << _label << ", frame " << frame << ": " << cpu << " s of CPU time in one frame";
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_stop)
        {
            _wake.wait_for(lock, std::chrono::milliseconds(50));
            if (_stop || !_inFrame.load(std::memory_order_acquire)) continue;
            const std::int64_t frame = _frame.load(std::memory_order_acquire);
            const std::uint64_t steps =
                engine::ScriptProbe::WorkSteps() - _frameSteps.load(std::memory_order_relaxed);
            const double cpu = MainCpu() - _frameCpu.load(std::memory_order_relaxed);
            // Still the same frame, and past a bound: it will not end.
            if (frame != _frame.load(std::memory_order_acquire) || !_inFrame.load(std::memory_order_acquire))
                continue;
            if (steps <= _limits.WorkSteps && cpu <= _limits.CpuSeconds) continue;
            std::fprintf(stderr,
                         "\n[  FAILED  ] %s, frame %lld (game time %.3f s) never ends: %llu queued swipes "
                         "taken and %.1f s of CPU time in it so far (bounds %llu and %.0f s)\n"
                         "  last known: %s\n",
                         _label.c_str(), static_cast<long long>(frame),
                         _gameTime.load(std::memory_order_relaxed), static_cast<unsigned long long>(steps),
                         cpu, static_cast<unsigned long long>(_limits.WorkSteps), _limits.CpuSeconds,
                         _note.empty() ? "-" : _note.c_str());
            std::fflush(stderr);
            std::fflush(stdout);
            std::_Exit(1);
        }
    }

    engine::Engine& _engine;
    std::string _label;
    Limits _limits;
    clockid_t _mainClock{};
    engine::HookId _begin = 0;
    engine::HookId _end = 0;

    std::atomic<std::int64_t> _frame{0};
    std::atomic<bool> _inFrame{false};
    std::atomic<std::uint64_t> _frameSteps{0};
    std::atomic<double> _frameCpu{0.0};
    std::atomic<double> _gameTime{0.0};

    std::uint64_t _mostSteps = 0;
    double _mostCpu = 0.0;
    std::int64_t _slowestFrame = 0;

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::string _note;
    std::thread _watcher;
};

} // namespace TestSupport
