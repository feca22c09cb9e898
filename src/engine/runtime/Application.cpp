/*
 * Wires a group of services to one engine's frame and turns what happens in them into event log
 * records. The constructor settles the data folder first, because the lock, the device identifier,
 * the preferences and the analytics depend on it, then connects listeners that write to _events,
 * and adds the frame hooks last. From then on the engine drives BeginFrame, DispatchPointers and
 * EndFrame, while calls such as SetPaused, Flush and Quit come in between from outside.
 * Preferences are saved at the end of a frame or in Flush, and captured log lines reach the event
 * log through DrainLog.
 */
#include "engine/runtime/Application.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DeviceId.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace engine
{

namespace
{
Application* g_current = nullptr;

// The visitor hands each alternative of the variant to the json constructor for its own type, so a
// type added to Analytics::Value must be convertible to json.
nlohmann::json ToJson(const Analytics::Value& value)
{
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}
} // namespace

Application& Application::Current()
{
    // A reference cannot say "none", so this ends the program; code that can do without an
    // application asks TryCurrent and gets null.
    if (!g_current)
    {
        std::fputs("engine: no Application exists (create one beside the Engine)\n", stderr);
        std::abort();
    }
    return *g_current;
}

Application* Application::TryCurrent()
{
    return g_current;
}

Application::Application(Engine& engine, Settings settings)
    : _engine(engine), _dataDir(std::move(settings.DataDir)),
      _audio(std::make_unique<AudioSystem>(std::move(settings.Audio))),
      _resources(std::move(settings.AssetsDir)), _logCapture(std::make_unique<LogCapture>(false))
{
    // Applications nest: with A alive, making B stores A in _previous, and destroying B makes A
    // current again.
    _previous = g_current;
    g_current = this;

    _input.SetScreen(settings.InitialScreen);
    if (_dataDir.empty())
    {
        // No folder given (tests, tools): a private one under the system's temporary folder,
        // removed again with the application, so nothing lands in the user's data or in "/".
        std::error_code ec;
        _dataDir =
            std::filesystem::temp_directory_path(ec) / ("app-data-" + DeviceId::Generate().substr(0, 12));
        // The destructor deletes an owned folder with everything in it, so this must stay false
        // for a folder the caller named.
        _ownsDataDir = true;
    }
    // A folder that cannot be prepared is reported but does not stop construction; the services
    // below are still made.
    if (const auto failure = DataFolder::Prepare(_dataDir)) Log::Error(*failure);
    // A lock passed in is taken as it is, without comparing folders, so the caller must have made
    // it for this same DataDir.
    _lock = settings.Lock ? std::move(settings.Lock) : std::make_unique<DataFolderLock>(_dataDir);
    if (_lock->GetState() == DataFolderLock::State::Unlocked)
        Log::Warning("The data folder cannot be locked (" + _lock->Problem() +
                     "); it is used anyway, but another game on it would not be noticed");
    // "/home/a/data//" becomes "/home/a/data"; the size test keeps a bare "/" from becoming empty.
    _dataPath = _dataDir.string();
    while (_dataPath.size() > 1 && (_dataPath.back() == '/' || _dataPath.back() == '\\'))
        _dataPath.pop_back();
    // A second game on a folder that another one holds reads what is there and writes nothing:
    // two writers would tear each other's files.
    const bool mayWrite = _lock->MayWrite();
    _deviceId = DeviceId::LoadOrCreate(_dataDir, mayWrite);
    _prefs = std::make_unique<Preferences>(_dataDir / Preferences::FileName, mayWrite);
    _analytics =
        std::make_unique<Analytics>(mayWrite ? _dataDir / Analytics::FileName : std::filesystem::path());

    _audio->SetStartListener(
        [this](const AudioSource& source, const VoiceStart& start)
        {
            // A start without a clip is logged with an empty name instead of following a null
            // pointer.
            _events.Write("sound", {{"clip", start.Clip ? start.Clip->Name() : std::string()},
                                    {"volume", start.Volume},
                                    {"delay", source.Delay},
                                    {"loop", start.Loop},
                                    {"startTime", start.Offset}});
        });
    _prefs->SetChangeListener(
        [this](std::string_view key, const std::optional<Preferences::Value>& value)
        {
            // When the listener gets no value, v stays JSON null, so the record has both fields
            // either way.
            nlohmann::json v = nullptr;
            if (value) v = std::visit([](const auto& x) { return nlohmann::json(x); }, *value);
            _events.Write("pref", {{"key", key}, {"value", v}});
        });
    _analytics->SetListener(
        [this](std::string_view name, const Analytics::Values& values)
        {
            // Starting from an object makes an event without values log {} rather than null.
            nlohmann::json v = nlohmann::json::object();
            for (const auto& [key, value] : values)
                v[key] = ToJson(value);
            _events.Write("analytics", {{"event", name}, {"values", v}});
        });

    // Captured log lines go in ahead of the event about to be written, so a warning that led to an
    // event also stands before it.
    _events.SetBeforeWrite([this] { DrainLog(); });

    // The ids are kept for the destructor: the hooks capture this, and the engine is only
    // referenced, so it can outlive the application.
    _hooks[0] = _engine.AddHook(FramePhase::Input, [this] { BeginFrame(); });
    _hooks[1] = _engine.AddHook(FramePhase::Gestures, [this] { DispatchPointers(); });
    _hooks[2] = _engine.AddHook(FramePhase::EndOfFrame, [this] { EndFrame(); });
}

Application::~Application()
{
    for (const auto id : _hooks)
        _engine.RemoveHook(id);
    _audio->StopAll();
    if (g_current == this) g_current = _previous;
    if (_ownsDataDir)
    {
        // The error-code form does not throw for a file system failure, which would end the
        // program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
}

void Application::BeginFrame()
{
    if (!_lock->MayWrite() && !_inUseNoticed)
    {
        // Once, in the first frame, so that the event log and the game's tips both hear it.
        _inUseNoticed = true;
        PostNotice(DataFolderInUseNotice, DataFolderInUseText);
    }
    const double now = _engine.GetTime().UnscaledElapsed();
    // A time given by SetFrameStart is not cleared after use; it holds until the next call. The
    // clock is set before input and audio advance, so events they cause carry this frame's number.
    _events.SetClock(_engine.GetTime().FrameCount(), _frameStart.value_or(now));
    _input.BeginFrame(now);
    _audio->Update(now);
    _labels.Clear();
}

void Application::DispatchPointers()
{
    Scene& scene = _engine.GetScene();
    Scene::DispatchScope scope(scene);
    _gestures.Process(_input.PointerEvents(), _input.GetScreen());

    // Presses on colliders: from the main camera, through the point pressed.
    for (const PointerEvent& e : _input.PointerEvents())
    {
        if (e.Phase != PointerPhase::Down) continue;
        // Looked up anew for each press, because the handler of the press before may have changed
        // the scene.
        const Camera* camera = Camera::Main(scene);
        if (!camera) continue;
        const Ray ray = camera->ScreenPointToRay({e.Position.x, e.Position.y, 0.0f});
        // The ray reaches as far as the depth between the clip planes: with planes at 0.5 and 100
        // that is 99.5 units.
        if (const auto hit = Physics::Raycast(scene, ray, camera->FarClipPlane - camera->NearClipPlane))
            hit->Collider->GetGameObject().SendPointerDown();
    }
}

void Application::DrainLog()
{
    // The entries are taken as one batch before any is written, because a write can lead back here
    // through the hook set in the constructor.
    const auto entries = _logCapture->Take();
    for (const LogEntry& e : entries)
        _events.Write("log", {{"level", ToString(e.Level)}, {"message", e.Message}});
}

void Application::EndFrame()
{
    DrainLog();
    // Save runs while the record is being built, so "ok" tells how this very save went. A frame
    // with nothing to save leaves no record.
    if (_prefs->NeedsSave()) _events.Write("prefs.save", {{"ok", _prefs->Save()}});
}

void Application::Flush()
{
    // The hooks come first because they may log lines or change preferences, and the steps after
    // them pick up both.
    _flushHooks.ForEachSubscriber(
        [](const std::function<void()>& hook)
        {
            try
            {
                hook();
            }
            catch (const std::exception& e)
            {
                Log::Error(std::string("a flush hook failed: ") + e.what());
            }
            catch (...)
            {
                Log::Error("a flush hook failed");
            }
        });
    DrainLog();
    // One more try at the end even if the last one failed.
    if (_prefs->Dirty() && !_prefs->ReadOnly()) _events.Write("prefs.save", {{"ok", _prefs->Save()}});
}

EventToken Application::AddFlushHook(std::function<void()> hook)
{
    return _flushHooks.Subscribe(std::move(hook));
}

void Application::RemoveFlushHook(EventToken token)
{
    _flushHooks.Unsubscribe(token);
}

void Application::SetPaused(bool paused)
{
    if (paused == _paused) return;
    // Set before anything is called, so that flush hooks and listeners asking Paused() already see
    // the new state.
    _paused = paused;
    _audio->SetPaused(paused);
    _events.Write("pause", {{"paused", paused}});
    // Before the change is announced: a listener may take the pause as its moment to stop.
    if (paused) Flush();
    _pauseChanged.Invoke(paused);
}

void Application::PostNotice(const std::string& id, const std::string& text)
{
    for (const Notice& n : _notices)
        if (n.Id == id) return;
    // Stored before it is raised, so a listener that posts the same id again is stopped by the
    // search above.
    _notices.push_back({id, text});
    Log::Warning(text);
    _events.Write("notice", {{"id", id}, {"text", text}});
    // Listeners get a copy: one that posts another notice makes _notices grow, which can move its
    // elements and leave a reference into it dangling.
    const Notice notice = _notices.back();
    _noticePosted.Invoke(notice);
}

void Application::Quit()
{
    if (_quit) return;
    _quit = true;
    _events.Write("quit");
}

void Application::Vibrate(const std::vector<int>& patternMs)
{
    if (!_vibrator || patternMs.empty()) return;
    // Stays false when the vibrator throws a std::exception, and the attempt is still recorded.
    bool played = false;
    try
    {
        played = _vibrator(patternMs);
    }
    catch (const std::exception& e)
    {
        Log::Warning(std::string("The vibrator failed: ") + e.what());
    }
    _events.Write("haptic", {{"pattern", patternMs}, {"played", played}});
}

} // namespace engine
