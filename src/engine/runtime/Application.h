#pragma once

#include "engine/Event.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/EventLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenLabels.h"
#include "engine/runtime/Cursor.h"
#include "engine/runtime/Resources.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class Engine;
class LogCapture;

// The services an engine offers the game besides its scene: input and gestures, audio, stored
// preferences, resources, the persistent data folder, the device identifier, analytics, the
// cursor, immediate-mode labels, quitting and the target frame rate. One Application belongs to
// one Engine and plugs itself into its frame:
//   input phase     the frame's pointer and key events are taken in, the audio clock advances,
//                   last frame's immediate-mode labels are cleared, cameras learn the screen size
//   gesture phase   the recognisers see the pointer events; then every pointer press is cast
//                   from the main camera and delivered to the first collider it hits
//   end of frame    log lines go to the event log, changed preferences are saved
// Game code reaches it through Application::Current() (the most recently made one still alive).
//
// Pausing: the platform pauses the game while its window or page is hidden or has lost the
// focus (SetPaused). While paused every frame runs with a frame time of 0 (game time, tweens,
// timers and play-time counters stand still), the audio holds its voices, and components that
// keep their own clock can watch Paused() or PauseChanged. Going into the pause flushes: the
// flush hooks run (the game registers the save of its last move there) and the preferences are
// saved, because a hidden page or app may be closed without another word.
//
// Notices: the platform tells the player about a condition of the device that the game cannot
// mend (the browser keeps no saved data, say). Each notice is logged once as a warning and
// raised once on NoticePosted; the game shows it on screen, and Notices() keeps them for a
// component that subscribes later.
class Application
{
public:
    struct Settings
    {
        std::filesystem::path DataDir;       // made if missing; empty: a private temporary folder
        std::filesystem::path AssetsDir;     // shipped text resources
        std::unique_ptr<AudioBackend> Audio; // null: the recording null backend
        Screen InitialScreen;
        // This game's hold on DataDir, when the caller took it already (the runtime does, before
        // it opens the log there); null: the application takes it itself.
        std::unique_ptr<DataFolderLock> Lock;
    };

    // The notice posted (once, in the first frame) when another game holds the data folder.
    static constexpr const char* DataFolderInUseNotice = "datafolder.inuse";
    static constexpr const char* DataFolderInUseText =
        "Another game is using this data folder: this one plays on, but its progress is not saved.";
    // The notice the browser's page passes on when a new version has been fetched in the
    // background: the next start runs it. The game keeps it for a calm moment.
    static constexpr const char* UpdateReadyNotice = "update.ready";
    static constexpr const char* UpdateReadyText = "A new version of the game is ready: it starts next time.";

    Application(Engine& engine, Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application made last and still alive; aborts with a message when there is none.
    static Application& Current();
    static Application* TryCurrent();

    Engine& GetEngine() { return _engine; }
    Input& GetInput() { return _input; }
    GestureRegistry& Gestures() { return _gestures; }
    AudioSystem& Audio() { return *_audio; }
    Preferences& Prefs() { return *_prefs; }
    Resources& GetResources() { return _resources; }
    Analytics& GetAnalytics() { return *_analytics; }
    EventLog& Events() { return _events; }
    Cursor& GetCursor() { return _cursor; }
    ScreenLabels& Labels() { return _labels; }

    const Screen& GetScreen() const { return _input.GetScreen(); }
    void SetScreen(const Screen& screen) { _input.SetScreen(screen); }

    // The persistent data folder as text without a trailing separator, so that the game's
    // "/SavedLevels.yaml" can be appended to it.
    const std::string& PersistentDataPath() const { return _dataPath; }
    // False when another game holds the data folder: nothing may be written there (the level
    // store reads the saved copy and never writes it).
    bool MayWriteData() const { return _lock->MayWrite(); }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    // Made once per device and kept in the data folder.
    const std::string& DeviceUniqueIdentifier() const { return _deviceId; }

    // Asks the platform to stop after this frame (the back key, the compliance kit). Recorded in
    // the event log once.
    void Quit();
    bool QuitRequested() const { return _quit; }

    // Frames per second the platform aims for; 0 or less: the platform's own pace (vsync).
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int TargetFrameRate() const { return _targetFrameRate; }

    // Runs the flush hooks, saves the preferences now and moves pending log lines to the event
    // log (the platforms call it when they stop and when they pause).
    void Flush();
    // Work that must be finished before the program may be stopped without warning (the game's
    // last save); run by Flush in the order added. Returns the token for RemoveFlushHook (0 for
    // an empty function). A hook that throws is logged and the others still run.
    EventToken AddFlushHook(std::function<void()> hook);
    void RemoveFlushHook(EventToken token);

    // Pauses or resumes the game (see above); recorded in the event log as "pause" {paused}.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    // Raised with the new state after every change of SetPaused.
    Event<bool>& PauseChanged() { return _pauseChanged; }

    struct Notice
    {
        std::string Id;   // what it is about, e.g. "storage.unavailable"
        std::string Text; // one sentence for the player
    };
    // Logs and raises a notice, once per id; later posts of the same id are ignored.
    void PostNotice(const std::string& id, const std::string& text);
    const std::vector<Notice>& Notices() const { return _notices; }
    Event<const Notice&>& NoticePosted() { return _noticePosted; }

    // Haptics: the platform's vibrator (a browser's navigator.vibrate), none unless the platform
    // sets one. Vibrate plays a pattern (milliseconds on, off, on, ...) where there is one, and
    // records it in the event log as "haptic" {pattern, played: whether the device took it};
    // without a vibrator it does nothing and records nothing.
    using Vibrator = std::function<bool(const std::vector<int>& patternMs)>;
    void SetVibrator(Vibrator vibrator) { _vibrator = std::move(vibrator); }
    bool CanVibrate() const { return static_cast<bool>(_vibrator); }
    void Vibrate(const std::vector<int>& patternMs);

    // The start of the coming frame for the event log's "time", in seconds (the runtime sets it
    // before each frame); without it the log takes the engine's own clock.
    void SetFrameStart(double seconds) { _frameStart = seconds; }

private:
    void BeginFrame();
    void DispatchPointers();
    void EndFrame();
    void DrainLog();

    Engine& _engine;
    Application* _previous = nullptr;
    std::filesystem::path _dataDir;
    std::unique_ptr<DataFolderLock> _lock;
    bool _inUseNoticed = false;
    std::string _dataPath;
    std::string _deviceId;
    std::optional<double> _frameStart;
    Input _input;
    GestureRegistry _gestures;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<Preferences> _prefs;
    Resources _resources;
    std::unique_ptr<Analytics> _analytics;
    EventLog _events;
    Cursor _cursor;
    ScreenLabels _labels;
    std::unique_ptr<LogCapture> _logCapture;
    std::uint64_t _hooks[3] = {0, 0, 0};
    Event<> _flushHooks;
    Event<bool> _pauseChanged;
    Event<const Notice&> _noticePosted;
    std::vector<Notice> _notices;
    Vibrator _vibrator;
    bool _ownsDataDir = false;
    bool _quit = false;
    bool _paused = false;
    int _targetFrameRate = -1;
};

} // namespace engine
