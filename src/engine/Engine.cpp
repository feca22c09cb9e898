#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine
{
namespace
{

Engine* g_current = nullptr;

// Every live engine, oldest first: when the current one goes, the newest remaining one becomes
// current, whatever order tests and tools tear them down in.
std::vector<Engine*>& LiveEngines()
{
    static std::vector<Engine*> engines;
    return engines;
}

// Makes an engine current for a while and restores the previous one afterwards.
class CurrentScope
{
public:
    explicit CurrentScope(Engine* engine) : _saved(g_current) { g_current = engine; }
    ~CurrentScope() { g_current = _saved; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Engine* _saved;
};

} // namespace

Engine::Engine() : _scene(std::make_unique<Scene>(*this))
{
    LiveEngines().push_back(this);
    g_current = this;
    _scene->ObjectDestroyed.Subscribe([this](GameObject& obj) { _tweens.Cancel(obj); });
}

Engine::~Engine()
{
    {
        // Components' OnDestroy may still reach for the current engine.
        CurrentScope scope(this);
        _scene.reset();
    }
    std::erase(LiveEngines(), this);
    if (g_current == this) g_current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

Engine& Engine::Current()
{
    if (!g_current)
    {
        std::fputs("engine::Engine::Current() called with no engine made\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent()
{
    return g_current;
}

void Engine::MakeCurrent()
{
    g_current = this;
}

HookId Engine::AddHook(FramePhase phase, std::function<void()> hook)
{
    if (!hook) return 0;
    _hooks.push_back(std::make_shared<Hook>(Hook{++_lastHookId, phase, std::move(hook), false}));
    return _lastHookId;
}

bool Engine::RemoveHook(HookId id)
{
    for (auto it = _hooks.begin(); it != _hooks.end(); ++it)
    {
        if ((*it)->id != id || (*it)->removed) continue;
        (*it)->removed = true;
        if (_runningHooks == 0) _hooks.erase(it); // else erased once no hook is running
        return true;
    }
    return false;
}

void Engine::RunHooks(FramePhase phase)
{
    ++_runningHooks;
    {
        Scene::DispatchScope scope(*_scene);
        const std::size_t count = _hooks.size(); // hooks added meanwhile run from the next time
        for (std::size_t i = 0; i < count; ++i)
        {
            if (_hooks[i]->removed || _hooks[i]->phase != phase) continue;
            const std::shared_ptr<Hook> hook = _hooks[i]; // the vector may change while it runs
            try
            {
                hook->run();
            }
            catch (const std::exception& e)
            {
                Log::Error(std::string("A frame hook failed: ") + e.what());
            }
            catch (...)
            {
                Log::Error("A frame hook failed");
            }
        }
    }
    if (--_runningHooks == 0)
    {
        std::erase_if(_hooks, [](const std::shared_ptr<Hook>& h) { return h->removed; });
    }
}

void Engine::Frame(float deltaTime)
{
    if (_inFrame)
    {
        Log::Error("Engine::Frame called from inside a frame; ignored");
        return;
    }
    CurrentScope current(this);
    _inFrame = true;
    const int steps = _time.BeginFrame(deltaTime);
    _tweens.BeginFrame();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Gestures);
    for (int i = 0; i < steps; ++i)
    {
        _time.BeginFixedStep();
        _scene->RunStarts();
        RunHooks(FramePhase::FixedStep);
        _scene->RunFixedUpdate();
        _time.EndFixedStep();
    }
    _scene->RunStarts();
    _scene->RunUpdate();
    {
        Scene::DispatchScope scope(*_scene);
        _tweens.Update(_time.DeltaTime());
    }
    _scene->RunDestruction();
    RunHooks(FramePhase::EndOfFrame);
    _inFrame = false;
}

void Engine::Run(int frames, float deltaTime)
{
    for (int i = 0; i < frames; ++i)
        Frame(deltaTime);
}

} // namespace engine
