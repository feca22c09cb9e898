#pragma once

#include "base/Result.h"
#include "engine/runtime/RunOptions.h"

#include <cstdint>
#include <memory>

namespace engine
{

class Application;
class AudioBackend;
class Engine;
class Input;
class LogFile;

// One running game: the engine with its scene, the application services, and the frame order
// that every platform shares. A platform creates a Runtime from the options and its audio
// backend, loads a scene factory, then per frame pushes what it observed into GetInput() (and
// the screen size into App().SetScreen), calls Frame(dt), draws the scene (GetEngine().GetScene():
// cameras, mesh renderers, sprites, text labels, App().Labels(), App().GetCursor()), and stops
// when QuitRequested() turns true; then Shutdown.
//
// Frame order: input events -> gesture recognisers -> pointer presses on colliders -> fixed
// steps -> Update -> tweens -> delayed destruction -> log lines into the event log ->
// preference save. Drawing follows Frame.
//
// The persistent data folder comes from the options, else QUORLET_DATA_DIR, else the user's
// data folder (DataFolder); the log file "<Game.FolderName>.log" is kept there. The runtime
// takes the folder's lock (DataFolderLock) before anything else: a game started on a folder
// that another game holds writes nothing there, not even its log. Shipped
// resources come from FindAssetsFolder (the option, QUORLET_ASSETS_DIR, beside the executable,
// the installed data folder). Audio clip resources are the scene's to register
// (Resources::AddClip, SetClipProvider).
class Runtime
{
public:
    // A runtime for the options, or a message for the player when the persistent data folder
    // cannot be made or the event log cannot be opened. A null backend means the recording null
    // backend.
    static Base::Result<std::unique_ptr<Runtime>> Create(const RunOptions& options,
                                                         std::unique_ptr<AudioBackend> audio);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Builds the scene; call once before the first frame.
    void Load(const SceneFactory& factory);

    // Runs one frame of `dt` seconds (of none while App().Paused()). Entries the frame adds to the event log
    // carry its start time in double precision: frame n starts at (n - 1) x dt exactly while every frame has
    // had the same length (a headless run), else at the sum of the earlier frames' lengths.
    void Frame(double dt);

    // The scene asked to quit (back key, compliance stop, ...), or Shutdown ran.
    bool QuitRequested() const;

    // Saves what is pending, records the quit in the event log; safe to call more than once.
    void Shutdown();

    Engine& GetEngine();
    Application& App();
    Input& GetInput();
    const RunOptions& Options() const { return _options; }

    // The folder chosen for persistent data.
    const std::filesystem::path& DataDir() const { return _dataDir; }

private:
    Runtime(const RunOptions& options, std::filesystem::path dataDir, std::unique_ptr<AudioBackend> audio);

    RunOptions _options;
    std::filesystem::path _dataDir;
    std::unique_ptr<LogFile> _logFile; // this runtime's hold on the log file; goes last
    std::unique_ptr<Engine> _engine;   // declared first: the application unhooks from it
    std::unique_ptr<Application> _app;
    bool _shutDown = false;
    bool _readyWritten = false;
    // The event log's clock (see Frame): frames run so far, their summed length, and whether
    // every one has had the length of the first.
    std::int64_t _framesRun = 0;
    double _clock = 0.0;
    double _steadyDt = 0.0;
    bool _steady = true;
};

} // namespace engine
