#include "engine/runtime/Runtime.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/runtime/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"

#include <cstdlib>

namespace engine
{

Base::Result<std::unique_ptr<Runtime>> Runtime::Create(const RunOptions& options,
                                                       std::unique_ptr<AudioBackend> audio)
{
    using R = Base::Result<std::unique_ptr<Runtime>>;
    std::filesystem::path dataDir = DataFolder::Resolve(options.DataDir, options.Game);
    if (const auto failure = DataFolder::Prepare(dataDir)) return R::Fail(*failure);
    std::unique_ptr<Runtime> runtime(new Runtime(options, std::move(dataDir), std::move(audio)));
    if (!options.EventsFile.empty())
        if (const auto failure = runtime->_app->Events().OpenFile(options.EventsFile))
            return R::Fail(*failure);
    runtime->_app->Events().Write("start", {{"data", runtime->_dataDir.string()},
                                            {"audio", std::string(runtime->_app->Audio().Backend().Name())},
                                            {"width", runtime->_app->GetScreen().Width},
                                            {"height", runtime->_app->GetScreen().Height},
                                            {"dpi", runtime->_app->GetScreen().Dpi}});
    return R::Ok(std::move(runtime));
}

Runtime::Runtime(const RunOptions& options, std::filesystem::path dataDir,
                 std::unique_ptr<AudioBackend> audio)
    : _options(options), _dataDir(std::move(dataDir))
{
    // The lock first: the log file is started afresh, which must not empty another game's log.
    auto lock = std::make_unique<DataFolderLock>(_dataDir);
    if (lock->MayWrite())
        _logFile = std::make_unique<LogFile>(_dataDir / (options.Game.FolderName + ".log"), false);

    _engine = std::make_unique<Engine>();
    Application::Settings settings;
    settings.DataDir = _dataDir;
    settings.AssetsDir = FindAssetsFolder(options);
    settings.Audio = std::move(audio);
    settings.InitialScreen.Width = options.Width > 0 ? options.Width : 720;
    settings.InitialScreen.Height = options.Height > 0 ? options.Height : 1280;
    settings.InitialScreen.Dpi = options.Dpi > 0.0f ? options.Dpi : Screen::DefaultDpi;
    settings.Lock = std::move(lock);
    _app = std::make_unique<Application>(*_engine, std::move(settings));
    // Said now that the event log hears it too.
    if (_logFile && !_logFile->IsOpen()) Log::Error(_logFile->Problem());
}

Runtime::~Runtime()
{
    Shutdown();
    // The scene goes while the services are still there: components unregister recognisers and
    // stop sounds as they are destroyed.
    _engine->GetScene().DestroyAll();
    _app.reset();
    _engine.reset();
}

void Runtime::Load(const SceneFactory& factory)
{
    if (!factory) return;
    _engine->MakeCurrent();
    Scene::CreationBatch batch(_engine->GetScene());
    factory(*_engine);
}

void Runtime::Frame(double dt)
{
    if (_shutDown) return;
    // The engine's clock sums single-precision frame times (0.716666704... for frame 43); the
    // event log, which tests and tools read, gets the frame's start as an exact double.
    if (_framesRun == 0)
        _steadyDt = dt;
    else if (dt != _steadyDt)
        _steady = false;
    _app->SetFrameStart(_steady ? static_cast<double>(_framesRun) * _steadyDt : _clock);
    _clock += dt;
    ++_framesRun;
    // A paused game's clock stands still; the frame still runs, so the screen follows a resize.
    _engine->Frame(_app->Paused() ? 0.0f : static_cast<float>(dt));
    // The first whole frame has run: input sent from now on reaches a scene that is running.
    // Tests that drive a real window wait for this entry instead of a wall-clock pause.
    if (!_readyWritten)
    {
        _readyWritten = true;
        _app->Events().Write("ready");
    }
}

bool Runtime::QuitRequested() const
{
    return _shutDown || _app->QuitRequested();
}

void Runtime::Shutdown()
{
    if (_shutDown) return;
    _shutDown = true;
    _app->Flush();
    _app->Events().Write("end", {{"frames", _engine->GetTime().FrameCount()}});
    _app->Events().CloseFile();
}

Engine& Runtime::GetEngine()
{
    return *_engine;
}

Application& Runtime::App()
{
    return *_app;
}

Input& Runtime::GetInput()
{
    return _app->GetInput();
}

} // namespace engine
