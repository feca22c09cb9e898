#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

namespace platform::web
{

namespace
{

// Resumes every OpenAL context's audio output. Browsers start an AudioContext suspended and
// only allow `resume` from inside a user gesture, which is where this is called; phones may
// also suspend it later (a call, another app taking the sound), so every gesture checks.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_resume_audio, (), {
    try {
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var context = AL.contexts[id];
                if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
            }
        }
    } catch (e) {
    }
});
// clang-format on

// Canvas offset in the page, to turn window coordinates of a release into canvas ones.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_canvas_origin, (const char* selector, double* left, double* top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});
// clang-format on

} // namespace

WebInput::~WebInput()
{
    Uninstall();
}

void WebInput::Install(const std::string& canvasSelector)
{
    if (_installed)
    {
        return;
    }
    _selector = canvasSelector;
    const char* canvas = _selector.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    _installed = true;
}

void WebInput::Uninstall()
{
    if (!_installed)
    {
        return;
    }
    const char* canvas = _selector.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    _installed = false;
}

std::vector<WebPointerSample> WebInput::TakeSamples()
{
    std::vector<WebPointerSample> out;
    out.swap(_queue);
    return out;
}

bool WebInput::TakeEscape()
{
    bool escape = _escape;
    _escape = false;
    return escape;
}

void WebInput::Push(WebPointerSample sample)
{
    if (_queue.size() >= MaxQueued)
    {
        // Keep presses and releases: dropping one would leave a finger "down" for ever.
        auto move =
            std::find_if(_queue.begin(), _queue.end(),
                         [](const WebPointerSample& s) { return s.phase == WebPointerSample::Phase::Move; });
        _queue.erase(move != _queue.end() ? move : _queue.begin());
        ++_dropped;
    }
    _queue.push_back(sample);
}

void WebInput::ResumeAudio()
{
    quorlet_resume_audio();
}

bool WebInput::IsDown(int id) const
{
    return std::find(_down.begin(), _down.end(), id) != _down.end();
}

void WebInput::SetDown(int id, bool down)
{
    auto it = std::find(_down.begin(), _down.end(), id);
    if (down && it == _down.end())
    {
        _down.push_back(id);
    }
    else if (!down && it != _down.end())
    {
        _down.erase(it);
    }
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* user)
{
    auto* self = static_cast<WebInput*>(user);
    double now = emscripten_get_now();
    self->_lastTouchMs = now;

    WebPointerSample::Phase phase = WebPointerSample::Phase::Move;
    switch (type)
    {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        phase = WebPointerSample::Phase::Down;
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        phase = WebPointerSample::Phase::Up;
        break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        phase = WebPointerSample::Phase::Cancel;
        break;
    default:
        break;
    }

    int count = std::clamp(event->numTouches, 0, 32);
    for (int i = 0; i < count; ++i)
    {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged)
        {
            continue;
        }
        // Browsers number touches from 0 (Chromium) or with large values (Safari); shifted by
        // one they stay positive and distinct from the mouse's 0.
        int id = static_cast<int>(point.identifier & 0x3fffffff) + 1;
        bool wasDown = self->IsDown(id);
        if (phase == WebPointerSample::Phase::Move && !wasDown)
        {
            continue;
        }
        if ((phase == WebPointerSample::Phase::Up || phase == WebPointerSample::Phase::Cancel) && !wasDown)
        {
            continue;
        }
        WebPointerSample sample;
        sample.phase = phase;
        sample.id = id;
        sample.x = static_cast<float>(static_cast<double>(point.targetX) * self->_pixelRatio);
        sample.y = static_cast<float>(static_cast<double>(point.targetY) * self->_pixelRatio);
        sample.touch = true;
        sample.pressed = phase == WebPointerSample::Phase::Down || phase == WebPointerSample::Phase::Move;
        sample.timeMs = now;
        self->SetDown(id, sample.pressed);
        self->Push(sample);
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHSTART)
    {
        self->ResumeAudio();
    }
    // Cancels scrolling, zooming and the compatibility mouse events.
    return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* user)
{
    auto* self = static_cast<WebInput*>(user);
    double now = emscripten_get_now();
    if (now - self->_lastTouchMs < TouchMouseGuardMs)
    {
        return EM_TRUE;
    }

    WebPointerSample sample;
    sample.id = 0;
    sample.touch = false;
    sample.timeMs = now;
    double x = static_cast<double>(event->targetX);
    double y = static_cast<double>(event->targetY);
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN)
    {
        // Listened to on the window: targetX is relative to the page, not the canvas.
        double left = 0;
        double top = 0;
        quorlet_canvas_origin(self->_selector.c_str(), &left, &top);
        x = static_cast<double>(event->clientX) - left;
        y = static_cast<double>(event->clientY) - top;
    }
    sample.x = static_cast<float>(x * self->_pixelRatio);
    sample.y = static_cast<float>(y * self->_pixelRatio);

    switch (type)
    {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button != 0 || self->_mouseDown)
        {
            return EM_FALSE;
        }
        self->_mouseDown = true;
        sample.phase = WebPointerSample::Phase::Down;
        sample.pressed = true;
        self->SetDown(0, true);
        self->ResumeAudio();
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button != 0 || !self->_mouseDown)
        {
            return EM_FALSE;
        }
        self->_mouseDown = false;
        sample.phase = WebPointerSample::Phase::Up;
        sample.pressed = false;
        self->SetDown(0, false);
        break;
    default:
        sample.phase = WebPointerSample::Phase::Move;
        sample.pressed = self->_mouseDown;
        break;
    }
    self->Push(sample);
    // Let the page keep its own handling of moves (text selection is off in its CSS).
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* user)
{
    auto* self = static_cast<WebInput*>(user);
    if (type != EMSCRIPTEN_EVENT_KEYDOWN)
    {
        return EM_FALSE;
    }
    self->ResumeAudio();
    if (std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->code, "Escape") == 0)
    {
        if (!event->repeat)
        {
            self->_escape = true;
        }
        return EM_TRUE;
    }
    return EM_FALSE;
}

} // namespace platform::web
