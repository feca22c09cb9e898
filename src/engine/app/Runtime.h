#pragma once

#include "engine/app/RunOptions.h"

#include <memory>

namespace engine
{

class Application;
class AudioBackend;
class Engine;
class Input;
class RenderList;

// One running game: the engine with its scene, the application services, and the frame order
// that every platform shares. A platform creates a Runtime from the options and its audio
// backend, loads a scene factory, then per frame pushes what it observed into GetInput(), calls
// Frame(dt), draws what CollectRenderData lists, and stops when QuitRequested() turns true.
//
// Frame order: input events -> gesture recognisers -> pointer presses on colliders -> fixed
// steps -> Update -> tweens -> delayed destruction -> audio -> preference flush. Drawing
// follows Frame.
class Runtime
{
public:
    // Throws std::runtime_error with a message for the player when the persistent data folder
    // cannot be made. A null backend means the recording null backend.
    Runtime(const RunOptions& options, std::unique_ptr<AudioBackend> audio);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Builds the scene; call once before the first frame.
    void Load(const SceneFactory& factory);

    // Runs one frame of `dt` seconds.
    void Frame(double dt);

    // The scene asked to quit (back key, compliance stop, ...), or Shutdown ran.
    bool QuitRequested() const;

    // Saves what is pending, records the quit in the event log; safe to call more than once.
    void Shutdown();

    // Everything the backends draw this frame, in drawing order.
    void CollectRenderData(RenderList& out) const;

    Engine& GetEngine();
    Application& App();
    Input& GetInput();
    const RunOptions& Options() const { return _options; }

private:
    RunOptions _options;
    std::unique_ptr<Application> _app;
    std::unique_ptr<Engine> _engine;
    bool _shutDown = false;
};

} // namespace engine
