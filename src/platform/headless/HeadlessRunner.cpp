#include "platform/headless/HeadlessRunner.h"

#include "engine/Engine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace platform::headless
{

HeadlessRunner::HeadlessRunner(engine::RunOptions options) : _options(std::move(options))
{
    if (!(_options.FrameTime > 0.0)) _options.FrameTime = 1.0 / 60.0;
}

HeadlessRunner::~HeadlessRunner() = default;

bool HeadlessRunner::Start(const engine::SceneFactory& factory)
{
    if (!_options.InputScript.empty())
    {
        _script = InputScript::Load(_options.InputScript.string(), _error);
        if (!_script) return false;
    }
    return Begin(factory);
}

bool HeadlessRunner::Start(const engine::SceneFactory& factory, const InputScript& script)
{
    _script = script;
    return Begin(factory);
}

bool HeadlessRunner::Begin(const engine::SceneFactory& factory)
{
    try
    {
        _runtime =
            std::make_unique<engine::Runtime>(_options, std::make_unique<engine::RecordingAudioBackend>());
    }
    catch (const std::exception& e)
    {
        _error = e.what();
        return false;
    }
    if (_options.Frames)
        _frames = *_options.Frames;
    else if (_script)
        _frames = static_cast<std::int64_t>(std::ceil((_script->Duration() + 1.0) / _options.FrameTime)) + 1;
    else
        _frames = DefaultFramesWithoutScript;
    _runtime->GetInput().SetEventClock([this] { return _scriptNow; });
    _runtime->Load(factory);
    return true;
}

void HeadlessRunner::Deliver(const InputScript::Step& step)
{
    engine::Application& app = _runtime->App();
    std::visit(
        [&](const auto& action)
        {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, InputScript::Pointer>)
                app.GetInput().PushPointer(action.Event);
            else if constexpr (std::is_same_v<T, InputScript::Key>)
                app.GetInput().PushKey(action.Code, action.Down);
            else if constexpr (std::is_same_v<T, InputScript::ScreenSize>)
            {
                engine::Screen screen = app.GetScreen();
                screen.Width = action.Width;
                screen.Height = action.Height;
                if (action.Dpi > 0.0f) screen.Dpi = action.Dpi;
                app.SetScreen(screen);
            }
            else
                app.Quit();
        },
        step.What);
}

std::int64_t HeadlessRunner::Run()
{
    if (!_runtime) return 0;
    static const std::vector<InputScript::Step> NoSteps;
    const std::vector<InputScript::Step>& steps = _script ? _script->Steps() : NoSteps;
    std::size_t next = 0;
    std::int64_t frame = 0;
    while (frame < _frames && !_runtime->QuitRequested())
    {
        // Frame `frame + 1` starts at frame x FrameTime.
        const double start = static_cast<double>(frame) * _options.FrameTime;
        while (next < steps.size() && steps[next].Time <= start + 1e-9)
        {
            _scriptNow = steps[next].Time;
            Deliver(steps[next++]);
        }
        _scriptNow = start;
        _runtime->Frame(_options.FrameTime);
        ++frame;
    }
    return frame;
}

void HeadlessRunner::Finish()
{
    if (_runtime) _runtime->Shutdown();
}

int RunHeadless(const engine::RunOptions& options, const engine::SceneFactory& factory)
{
    HeadlessRunner runner(options);
    if (!runner.Start(factory))
    {
        std::fprintf(stderr, "quorlet: %s\n", runner.Error().c_str());
        return 1;
    }
    const std::int64_t frames = runner.Run();
    runner.Finish();
    engine::Log::Info("Headless run finished after " + std::to_string(frames) + " frames");
    return 0;
}

} // namespace platform::headless
