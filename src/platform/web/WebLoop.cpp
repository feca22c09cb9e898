/*
 * Runs the game in a web page: sets up the canvas, input, page events and stored folder once, then
 * lets the browser call into the game for each animation frame. Run builds a single loop object
 * that outlives it, and Tick passes the browser's calls to Step. Page and WebGL event handlers run
 * between frames and mostly set flags, which Step or UpdatePaused turn into callbacks. Setup must
 * come in the order canvas, event handlers, storage, prepare, and start waits until the storage
 * has finished loading. A failure in any of these sets _stopped, after which the next Step cancels
 * the loop.
 */
#include "platform/web/WebLoop.h"

#include "platform/web/WebStorage.h"
#include "platform/web/WebTestHook.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace platform::web
{

namespace
{

// The page hides its loading indicator when the first frame has been drawn.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_page_first_frame, (double ms), {
    if (typeof Module.quorletFirstFrame === 'function') Module.quorletFirstFrame(ms);
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_page_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error('Quorlet: ' + text);
    if (typeof Module.quorletShowError === 'function') Module.quorletShowError(text);
});
// clang-format on

// Milliseconds since the page started loading.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(double, quorlet_page_time, (), {
    return (typeof performance !== 'undefined') ? performance.now() : 0;
});
// clang-format on

// Audio output follows the page: suspended while hidden, resumed when shown (only contexts
// that were running before, so a page that never had a gesture stays silent as the browser
// requires).
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_audio_hidden, (int hidden), {
    try {
        // AL exists only when Emscripten's OpenAL library is part of the page; typeof tests for it
        // without raising a ReferenceError.
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (!context || !context.audioCtx) continue;
            var audio = context.audioCtx;
            if (hidden) {
                // The flag lives on the audio context itself. A second call with hidden set would
                // find the state already suspended and store false, so the sound would not come
                // back; SetHidden drops repeated events and so prevents this.
                audio.quorletWasRunning = audio.state === 'running';
                if (audio.quorletWasRunning) audio.suspend();
            } else if (audio.quorletWasRunning) {
                audio.resume();
            }
        }
    } catch (e) {
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, quorlet_audio_state, (), {
    try {
        if (typeof AL === 'undefined' || !AL.contexts) return 0;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            // The first context that has an audioCtx decides the answer. 2 means running and 1
            // covers every other state, while 0 is left for no context at all.
            if (context && context.audioCtx) return context.audioCtx.state === 'running' ? 2 : 1;
        }
    } catch (e) {
    }
    return 0;
});
// clang-format on

const char* AudioStateName(int state)
{
    // The numbers are the return values of quorlet_audio_state; keep the two in step.
    switch (state)
    {
    case 1:
        return "suspended";
    case 2:
        return "running";
    default:
        return "none";
    }
}

const char* StorageStateName(WebStorage::State state)
{
    switch (state)
    {
    case WebStorage::State::Loading:
        return "loading";
    case WebStorage::State::Ready:
        return "ready";
    case WebStorage::State::Failed:
        return "failed";
    default:
        return "idle";
    }
}

} // namespace

// _canvas reads the selector from _options, not from the parameter, which has been moved from by
// then. This relies on _options being declared before _canvas in the class, because members are
// initialised in declaration order.
WebLoop::WebLoop(WebLoopCallbacks callbacks, WebLoopOptions options)
    : _callbacks(std::move(callbacks)), _options(std::move(options)), _canvas(_options.canvasSelector)
{
}

void WebLoop::ShowError(const std::string& message)
{
    // The script copies the text into a JavaScript string during the call, so the pointer need not
    // outlive it.
    quorlet_page_error(message.c_str());
}

namespace
{
// Lets the static Stop find the loop. It is null until Run sets it, and Stop does nothing while it
// is null.
WebLoop* running = nullptr;
}

void WebLoop::Stop()
{
    // The _stopped test makes a second Stop harmless. Called from inside a callback, Stop does not
    // cut the current Step short: the rest of that frame still runs, including the storage check.
    if (running != nullptr && !running->_stopped)
    {
        running->_stopped = true;
        emscripten_cancel_main_loop();
        WebTestHook::Instance().Log("loop.stopped");
    }
}

void WebLoop::Run(WebLoopCallbacks callbacks, WebLoopOptions options)
{
    // Lives as long as the page: the browser keeps calling Tick after main has "returned".
    static WebLoop loop(std::move(callbacks), std::move(options));
    WebLoop* self = &loop;
    running = self;

    if (!self->_canvas.Create())
    {
        ShowError(self->_canvas.Error());
        // No handlers are installed and no storage is mounted on this path. The main loop is still
        // set below, and its first Step sees the flag and cancels it before touching the storage.
        self->_stopped = true;
    }
    else
    {
        self->_input.SetPixelRatio(self->_canvas.PixelRatio());
        self->_input.Install(self->_canvas.Selector());
        // The handlers are lambdas without captures because Emscripten takes plain C function
        // pointers; the loop travels through the user pointer, which stays valid since the object
        // is static.
        emscripten_set_visibilitychange_callback(
            self, EM_FALSE,
            [](int type, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL
            {
                (void)type;
                static_cast<WebLoop*>(user)->SetHidden(event->hidden != 0);
                return EM_FALSE;
            });
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                                     [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL
                                     {
                                         static_cast<WebLoop*>(user)->SetBlurred(true);
                                         return EM_FALSE;
                                     });
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                                      [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL
                                      {
                                          static_cast<WebLoop*>(user)->SetBlurred(false);
                                          return EM_FALSE;
                                      });
        const char* canvas = self->_canvas.Selector().c_str();
        emscripten_set_webglcontextlost_callback(canvas, self, EM_FALSE,
                                                 [](int, const void*, void* user) -> EM_BOOL
                                                 {
                                                     auto* loop = static_cast<WebLoop*>(user);
                                                     // Only flags change here. Step sees them on its next
                                                     // call and skips the game's frame.
                                                     loop->_contextLost = true;
                                                     ++loop->_contextLosses;
                                                     WebTestHook::Instance().Log("webgl.lost");
                                                     // Cancelling the default lets the browser restore the
                                                     // context later.
                                                     return EM_TRUE;
                                                 });
        emscripten_set_webglcontextrestored_callback(canvas, self, EM_FALSE,
                                                     [](int, const void*, void* user) -> EM_BOOL
                                                     {
                                                         // The GL objects are rebuilt in Step, not in this
                                                         // event. If the page is hidden, the loop is paused
                                                         // and the rebuild waits until the page is shown
                                                         // again.
                                                         static_cast<WebLoop*>(user)->_contextRestored = true;
                                                         return EM_TRUE;
                                                     });
        WebStorage::Instance().Mount(self->_options.dataFolder);
        // The stored folder loads in the background; what needs no folder is done meanwhile.
        bool ok = false;
        try
        {
            // A missing callback counts as success. If prepare throws, ok keeps its initial false,
            // so an exception and a false result end the same way.
            ok = !self->_callbacks.prepare || self->_callbacks.prepare(self->_canvas);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "Quorlet: the game could not start: %s\n", error.what());
        }
        if (!ok)
        {
            self->_stopped = true;
            ShowError("The game could not start. Reloading the page may help.");
        }
    }

    auto& hook = WebTestHook::Instance();
    // Installed after a failed setup too, so the status can still be asked for and shows stopped
    // as true. The values are read when the reporter is called; before the first frame
    // firstFrameMs is -1 and fps is 0.
    hook.SetStatusReporter(
        [self]()
        {
            const auto& storage = WebStorage::Instance();
            return nlohmann::json{
                {"frames", self->_frames},
                {"firstFrameMs", self->_firstFrameMs},
                {"fps", self->_fps},
                {"started", self->_started},
                {"stopped", self->_stopped},
                {"hidden", self->_hidden},
                {"blurred", self->_blurred},
                {"paused", self->_paused},
                {"pauses", self->_pauses},
                {"contextLost", self->_contextLost},
                {"contextLosses", self->_contextLosses},
                {"canvas",
                 {{"width", self->_canvas.Width()},
                  {"height", self->_canvas.Height()},
                  {"cssWidth", self->_canvas.CssWidth()},
                  {"cssHeight", self->_canvas.CssHeight()},
                  {"pixelRatio", self->_canvas.PixelRatio()},
                  {"dpi", self->_canvas.Dpi()}}},
                {"storage",
                 {{"state", StorageStateName(storage.GetState())},
                  {"path", storage.Path()},
                  {"syncsStarted", storage.SyncsStarted()},
                  {"syncsFinished", storage.SyncsFinished()},
                  {"syncErrors", storage.SyncErrors()},
                  {"pending", storage.Pending()},
                  {"error", storage.Error()}}},
                {"audio", AudioStateName(quorlet_audio_state())},
                {"droppedInput", self->_input.DroppedSamples()},
            };
        });

    // fps 0: driven by requestAnimationFrame; the infinite loop keeps main's stack alive.
    emscripten_set_main_loop_arg(&WebLoop::Tick, self, 0, EM_TRUE);
    // Not reached: emscripten_set_main_loop_arg with simulate_infinite_loop unwinds.
    std::abort();
}

void WebLoop::Tick(void* self)
{
    static_cast<WebLoop*>(self)->Step();
}

void WebLoop::SetHidden(bool hidden)
{
    // A repeated event must not count a second pause or reach the audio code twice. Once the loop
    // has stopped, it must not be paused or resumed either.
    if (hidden == _hidden || _stopped)
    {
        return;
    }
    _hidden = hidden;
    WebTestHook::Instance().Log(hidden ? "page.hidden" : "page.visible");
    if (hidden)
    {
        ++_pauses;
        emscripten_pause_main_loop();
        // Nothing written so far may be lost if the page is closed from the background.
        WebStorage::Instance().RequestSync();
    }
    else
    {
        // Moves the clock past the time spent hidden. After a minute in another tab the first dt
        // would otherwise be the full maxFrameTime, 0.1 s by default.
        _lastMs = emscripten_get_now();
        emscripten_resume_main_loop();
    }
    quorlet_audio_hidden(hidden ? 1 : 0);
    UpdatePaused();
}

void WebLoop::SetBlurred(bool blurred)
{
    if (blurred == _blurred || _stopped)
    {
        return;
    }
    _blurred = blurred;
    WebTestHook::Instance().Log(blurred ? "page.blur" : "page.focus");
    if (blurred)
    {
        // A key let go while another window has the focus sends its key-up there, so a held key
        // would otherwise stay down in the game.
        _input.ReleaseKeys();
    }
    UpdatePaused();
}

void WebLoop::UpdatePaused()
{
    // Two causes, one state: the callback hears only changes of the combination. If a tab switch
    // sends blur and then hidden, the game is paused once; on return, visible alone leaves
    // _blurred set, and the game goes on only when the focus is back.
    const bool paused = _hidden || _blurred;
    if (paused == _paused)
    {
        return;
    }
    _paused = paused;
    // This can happen before start has run, since page events also arrive while the stored folder
    // is loading. A paused callback must cope with a program that is not built yet.
    if (_callbacks.paused)
    {
        _callbacks.paused(paused);
    }
    // The pause flushed the game's saves: copy them to the browser's storage now, before a
    // hidden page may be closed.
    if (paused)
    {
        WebStorage::Instance().RequestSync();
    }
}

void WebLoop::ReportFirstFrame()
{
    _firstFrameMs = quorlet_page_time();
    // Step measures the frame rate with emscripten_get_now, so the window must start on that clock
    // and not on the page time above.
    _fpsWindowStartMs = emscripten_get_now();
    WebTestHook::Instance().Log("frame.first", {{"ms", _firstFrameMs}});
    quorlet_page_first_frame(_firstFrameMs);
}

// Passes through a row of gates before the game's frame: stopped, storage loading, first start,
// context restored, context lost. A call that returns at a gate counts no frame and does not look
// for changed files; a successful start or restore goes on to a full frame in the same call.
void WebLoop::Step()
{
    if (_stopped)
    {
        // Needed for failures that only set _stopped, such as one in Run, where there was no main
        // loop to cancel yet.
        emscripten_cancel_main_loop();
        return;
    }
    auto& storage = WebStorage::Instance();
    if (!storage.Ready())
    {
        return;
    }
    if (!_started)
    {
        // Set before the call, so start is tried only once; the status shows started as true even
        // if it fails.
        _started = true;
        WebTestHook::Instance().Log("storage.loaded", {{"state", StorageStateName(storage.GetState())}});
        bool ok = false;
        try
        {
            ok = !_callbacks.start || _callbacks.start(_canvas);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "Quorlet: the game could not start: %s\n", error.what());
        }
        if (!ok)
        {
            _stopped = true;
            ShowError("The game could not start. Reloading the page may help.");
            return;
        }
        // Gives the program its first canvas size without waiting for Refresh to report one below.
        if (_callbacks.resized)
        {
            _callbacks.resized(_canvas);
        }
        // Building the program may take long, and _lastMs is still 0 unless the page was hidden
        // and shown before; without this the first dt would include all that time.
        _lastMs = emscripten_get_now();
    }

    // Must come before the _contextLost test. That test returns, and only this block clears the
    // flag, so in the other order the frames would never resume.
    if (_contextRestored)
    {
        _contextRestored = false;
        _contextLost = false;
        bool ok = _canvas.MakeCurrent();
        try
        {
            // The game's callback creates GL objects, so it is called only if MakeCurrent
            // succeeded.
            ok = ok && (!_callbacks.contextRestored || _callbacks.contextRestored(_canvas));
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "Quorlet: drawing could not be restored: %s\n", error.what());
            ok = false;
        }
        WebTestHook::Instance().Log("webgl.restored", {{"ok", ok}});
        if (!ok)
        {
            _stopped = true;
            ShowError("The game's drawing stopped working. Reloading the page may help.");
            return;
        }
        _lastMs = emscripten_get_now();
    }
    if (_contextLost)
    {
        // Keeps the clock moving while frames are skipped, so the time without a context is not
        // handed to the game.
        _lastMs = emscripten_get_now();
        return;
    }

    double now = emscripten_get_now();
    // Milliseconds become seconds within 0 and maxFrameTime. With the default limit, a gap of 16
    // ms gives 0.016 and a stall of 2500 ms gives 0.1, so the game falls behind real time instead
    // of making one large step.
    double dt = std::clamp((now - _lastMs) / 1000.0, 0.0, _options.maxFrameTime);
    _lastMs = now;

    if (_canvas.Refresh())
    {
        _input.SetPixelRatio(_canvas.PixelRatio());
        WebTestHook::Instance().Log("canvas.resized",
                                    {{"width", _canvas.Width()}, {"height", _canvas.Height()}});
        if (_callbacks.resized)
        {
            _callbacks.resized(_canvas);
        }
    }
    // Pointer samples all go out before the keys, so the order between a click and a key press
    // within one frame is not kept. Both are delivered before frame, which can act on them at
    // once.
    for (const WebPointerSample& sample : _input.TakeSamples())
    {
        if (_callbacks.pointer)
        {
            _callbacks.pointer(sample);
        }
    }
    for (const WebKeySample& key : _input.TakeKeys())
    {
        WebTestHook::Instance().Log("key", {{"key", WebInput::KeyName(key.key)}, {"down", key.down}});
        if (key.key == engine::KeyCode::Escape && key.down)
        {
            WebTestHook::Instance().Log("key.escape");
        }
        if (_callbacks.key)
        {
            _callbacks.key(key.key, key.down);
        }
    }

    // _frames counts finished frames, so the first frame is number 0 here and becomes 1 only after
    // it has run.
    WebTestHook::Instance().SetFrame(_frames);
    if (_callbacks.frame)
    {
        try
        {
            _callbacks.frame(dt);
        }
        catch (const std::exception& error)
        {
            // Like the desktop build, an error that reaches the loop ends the game; here the
            // page says so instead of freezing on the last frame.
            std::fprintf(stderr, "Quorlet: the game stopped: %s\n", error.what());
            WebTestHook::Instance().Log("loop.error", {{"message", error.what()}});
            // The return below skips AfterFrame, so the copy is asked for here. It finishes
            // through its own browser callback and does not need the loop that Stop cancels.
            storage.RequestSync();
            ShowError("The game stopped because of an error. Reloading the page may help.");
            Stop();
            return;
        }
    }
    // Comes after the callbacks, so files written by start, input or frame in this call are all
    // seen.
    storage.AfterFrame();

    ++_frames;
    if (_frames == 1)
    {
        // Must run before the window is measured. It sets the window start to a time no earlier
        // than now, so the first difference is not above zero; with the initial 0, the time since
        // page load could pass for a full window.
        ReportFirstFrame();
    }
    ++_fpsWindowFrames;
    double window = now - _fpsWindowStartMs;
    if (window >= 1000)
    {
        // Averages over the real length of the window, which ends on the first frame at or past
        // one second: 30 frames in 1200 ms give 25.
        _fps = static_cast<double>(_fpsWindowFrames) * 1000.0 / window;
        _fpsWindowFrames = 0;
        _fpsWindowStartMs = now;
    }
}

} // namespace platform::web
