#pragma once
// The engine: one scene, its clock, the tween manager and the template registry, and the
// frame loop that drives them. The platform (headless runner, desktop window, browser) owns
// the Engine, calls Frame(dt) once per displayed frame and then draws the scene.
//
// One frame, in order:
//   1. Input hooks          the platform's pointer and key events (engine2's input layer)
//   2. Gesture hooks        the gesture recognisers, which report swipes, taps and pans
//   3. Fixed steps          0..8 times: pending Starts, FixedStep hooks, every FixedUpdate
//   4. Per frame            pending Starts, every Update
//   5. Tweens               one step of every running tween
//   6. Delayed destruction  objects whose Destroy delay ran out during this frame
//   7. EndOfFrame hooks     after the scene has settled (audio flushing, recorders)
// Drawing follows Frame(): the platform reads the scene as it now stands.
//
// Reaching the engine from game code: components use GetEngine()/GetScene()/GetTime()/
// Tweens(); code outside the scene uses Engine::Current(), the engine most recently made (or
// made current), which Frame() also makes current while it runs. Each test can make its own
// Engine; destroying the current one makes the newest remaining one current.
//
// Threads: the engine, its scene and its tweens belong to the main thread. Only the log may be
// written from other threads (the level-pack writer does); work that other threads finish is
// handed to the main thread by the game's timer scheduler.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine
{

enum class FramePhase
{
    Input,
    Gestures,
    FixedStep,
    EndOfFrame
};

using HookId = std::uint64_t;

class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; aborts with a message when there is none (a programming error).
    static Engine& Current();
    /// The current engine or nullptr.
    static Engine* TryCurrent();
    void MakeCurrent();

    Scene& GetScene() { return *_scene; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    TweenManager& Tweens() { return _tweens; }
    TemplateRegistry& Templates() { return _templates; }

    /// Runs one frame of `deltaTime` seconds (unscaled; negative or non-finite counts as 0).
    void Frame(float deltaTime);
    /// Runs `frames` frames of `deltaTime` each (tests and tools).
    void Run(int frames, float deltaTime);

    /// Adds a function run in `phase` of every frame (FixedStep: of every fixed step), after the
    /// hooks added before it. Returns the id that removes it (never 0).
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    bool RemoveHook(HookId id);

    /// True while Frame() runs.
    bool InFrame() const { return _inFrame; }

private:
    struct Hook
    {
        HookId id;
        FramePhase phase;
        std::function<void()> run;
        bool removed;
    };
    void RunHooks(FramePhase phase);

    Time _time;
    TweenManager _tweens;
    TemplateRegistry _templates;
    std::unique_ptr<Scene> _scene;
    std::vector<std::shared_ptr<Hook>> _hooks; // shared: a running hook survives its removal
    HookId _lastHookId = 0;
    int _runningHooks = 0;
    bool _inFrame = false;
};

} // namespace engine
