#include "view/play/LevelStoreHost.h"

#include <utility>

#include "core/format/LevelParser.h"
#include "core/format/LevelsSettings.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "services/SdkManager.h"
#include "services/analytics/UmengManager.h"

namespace View::Game
{

void LevelStoreHost::Awake()
{
    engine::Application& app = engine::Application::Current();
    Core::Game::LevelsSettings settings;
    settings.PersistentDataPath = app.PersistentDataPath();
    settings.Host = this;
    settings.ReadOnly = !app.MayWriteData();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: saves are written at once.
    settings.SynchronousSave = true;
#endif
    settings.AfterWrite = [this](const Finished& report) { OnWritten(report); };
    if (LoadInPieces)
    {
        Core::Game::Levels::Begin(settings);
        _loading = true;
    }
    else
    {
        Core::Game::Levels::Init(settings);
        Loaded();
    }

    _frameHook = GetEngine().AddHook(engine::FramePhase::EndOfFrame, [this] { Drain(); });
    _idleCheck = engine::ScriptProbe::AddIdleCheck([this] { return BusyReason(); });
    _settleHook = engine::ScriptProbe::AddSettle([this] { Settle(); });
    // A hidden page or app may be closed without another word: a pause or a stop finishes the
    // writes under way first.
    _flushHook = app.AddFlushHook([this] { Settle(); });
}

void LevelStoreHost::Loaded()
{
    _loading = false;
    _ready = Core::Game::Levels::IsInitialized();
    if (!_ready) engine::Log::Error("The levels cannot be loaded: " + Core::Game::Levels::InitError());
}

bool LevelStoreHost::ContinueLoading(int levels)
{
    if (!_loading) return true;
    if (Core::Game::Levels::Load(levels)) Loaded();
    return !_loading;
}

void LevelStoreHost::OnDestroy()
{
    engine::ScriptProbe::Remove(_idleCheck);
    engine::ScriptProbe::Remove(_settleHook);
    if (engine::Application* app = engine::Application::TryCurrent()) app->RemoveFlushHook(_flushHook);
    GetEngine().RemoveHook(_frameHook);
    // The writes under way finish before the store lets go of its host.
    Core::Game::Levels::Shutdown();
    Drain();
}

void LevelStoreHost::SaveLevel(const Core::Game::Level& level, bool win)
{
    if (!_ready) return;
    Core::Game::Levels::SaveLevel(level, win);
}

void LevelStoreHost::OnWritten(const Finished& report)
{
    std::lock_guard lock(_mutex);
    _finished.push_back(report);
}

void LevelStoreHost::Drain()
{
    // Runs at the end of every frame; most have nothing to report.
    {
        std::lock_guard lock(_mutex);
        if (_finished.empty()) return;
        _draining.swap(_finished);
    }
    engine::Application* app = engine::Application::TryCurrent();
    for (const Finished& f : _draining)
    {
        if (app != nullptr)
            app->Events().Write("save",
                                {{"ok", f.Ok}, {"file", f.File}, {"level", f.Level}, {"merged", f.Merged}});
    }
    _draining.clear();
}

void LevelStoreHost::Settle()
{
    Core::Game::LevelParser::FinishWrites();
    Drain();
}

const char* LevelStoreHost::BusyReason()
{
    // Only a scripted run asks. The writer works in wall-clock time, which a headless run's game
    // clock outruns by far, so waiting for it in game time could time out on a slow machine:
    // the store finishes its writes here instead, and their entries are in the log before the
    // script goes on.
    if (_loading) return "the levels are being read";
    Settle();
    return nullptr;
}

std::optional<std::string> LevelStoreHost::ReadTextResource(const std::string& path)
{
    return engine::Application::Current().GetResources().LoadText(path);
}

namespace
{

// The game's analytics wrapper, which keeps what is sent before the analytics service starts;
// null in a scene without the services (the designer's level scene, some tests). Looked up, not
// made: SdkManager::Instance would start the services in a scene that has none.
UmengManager* ServicesAnalytics(const engine::Scene& scene)
{
    SdkManager* services = scene.FindObjectOfType<SdkManager>(/*includeInactive=*/true);
    return services != nullptr ? services->UmengMgr() : nullptr;
}

} // namespace

void LevelStoreHost::FinishLevel(int levelNumber)
{
    if (UmengManager* analytics = ServicesAnalytics(GetScene()))
        analytics->FinishLevel(levelNumber);
    else
        engine::Application::Current().GetAnalytics().CustomEvent(
            "level.finish", {{"level", static_cast<std::int64_t>(levelNumber)}});
}

void LevelStoreHost::CustomEvent(const std::string& name)
{
    if (UmengManager* analytics = ServicesAnalytics(GetScene()))
        analytics->Event(name);
    else
        engine::Application::Current().GetAnalytics().CustomEvent(name);
}

void LevelStoreHost::LogWarning(const std::string& message)
{
    // The engine's log takes lines from any thread.
    engine::Log::Warning(message);
}

} // namespace View::Game
