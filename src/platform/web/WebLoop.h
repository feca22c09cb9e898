#pragma once
// The browser's frame loop.
//
// The browser drives the loop (one call per animation frame); `Run` never returns. Order:
//   1. the WebGL2 context is created (a message is shown on the page if that fails),
//   2. the persistent data folder is mounted and its stored copy loaded; frames are skipped
//      until that has finished, so the program never reads its saved files too early,
//   3. `start` builds the program, then every frame: canvas size, input, `frame(dt)`,
//      storage copy of anything written during the frame.
// A hidden page (another tab, phone locked) pauses the loop and the audio output; on return
// the clock restarts from the moment the page is shown again, so time does not leap. A page
// that is shown but has lost the focus (another window in front) keeps drawing, so it still
// follows a resize, but the game is paused as well: `paused` hears both. A lost
// WebGL context stops the frames until the browser gives it back.

#include "platform/web/WebCanvas.h"
#include "platform/web/WebInput.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::web
{

struct WebLoopCallbacks
{
    // Work that needs neither the data folder nor the game's scene (the renderer, the audio
    // device), done while the browser is still loading the stored folder; false stops as a
    // failed start does.
    std::function<bool(WebCanvas& canvas)> prepare;
    // Builds the program once the data folder is ready; false stops with Error().
    std::function<bool(WebCanvas& canvas)> start;
    std::function<void(const WebPointerSample& sample)> pointer;
    // A key of the engine's pressed (down) or released.
    std::function<void(engine::KeyCode key, bool down)> key;
    std::function<void(const WebCanvas& canvas)> resized;
    std::function<void(double dt)> frame;
    // Called when the game should pause (the page was hidden or lost the focus) and when it may
    // go on (shown and focused again).
    std::function<void(bool paused)> paused;
    // The browser restored a lost WebGL context (phones drop it under memory pressure): every
    // GL object is gone and must be made again. Frames are skipped while the context is lost.
    std::function<bool(WebCanvas& canvas)> contextRestored;
};

struct WebLoopOptions
{
    std::string canvasSelector = "#canvas";
    std::string dataFolder = "/data";
    // Longest time step handed to a frame; a longer gap (a stall, a debugger) is cut to it.
    double maxFrameTime = 0.1;
};

class WebLoop
{
public:
    [[noreturn]] static void Run(WebLoopCallbacks callbacks, WebLoopOptions options = {});

    // Shows a message in place of the game (the loading indicator turns into it).
    static void ShowError(const std::string& message);
    // Ends the frames for good (the program has finished); the page stays as it is.
    static void Stop();

private:
    WebLoop(WebLoopCallbacks callbacks, WebLoopOptions options);
    static void Tick(void* self);
    void Step();
    void SetHidden(bool hidden);
    void SetBlurred(bool blurred);
    void UpdatePaused();
    void ReportFirstFrame();

    WebLoopCallbacks _callbacks;
    WebLoopOptions _options;
    WebCanvas _canvas;
    WebInput _input;
    bool _started = false;
    bool _stopped = false;
    bool _hidden = false;
    bool _blurred = false;
    bool _paused = false;
    bool _contextLost = false;
    bool _contextRestored = false;
    std::uint64_t _contextLosses = 0;
    double _lastMs = 0;
    std::uint64_t _frames = 0;
    double _firstFrameMs = -1; // since the page started loading
    double _fpsWindowStartMs = 0;
    std::uint64_t _fpsWindowFrames = 0;
    double _fps = 0;
    std::uint64_t _pauses = 0;
};

} // namespace platform::web
