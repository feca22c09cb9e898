/*
 * Turns the browser's touch, mouse and keyboard callbacks into two queues, one of pointer samples
 * and one of key samples, which the caller empties with TakeSamples and TakeKeys. Install hands
 * the browser a raw pointer to the object, and the static callbacks cast it back to reach its
 * state. Touches and the mouse share the list of pointers that are down and the Push queue, while
 * keys have a held list and a queue of their own. Positions are scaled by the pixel ratio as the
 * event arrives, so a changed ratio must be set before later events and does not alter samples
 * already queued.
 */
#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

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
                // Resuming just the suspended contexts lets every gesture call this cheaply. The
                // resume is asynchronous, so sound may start a little after the call has returned.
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

// The browser holds a raw pointer to this object, so the callbacks have to go before the memory
// does; otherwise the next event would reach a destroyed object.
WebInput::~WebInput()
{
    Uninstall();
}

// A second call while installed does nothing, not even with another selector; Uninstall has to
// come first. The object must stay at its address as long as it is installed.
void WebInput::Install(const std::string& canvasSelector)
{
    if (_installed)
    {
        return;
    }
    // Kept as a member because Uninstall must name the same element to remove the callbacks, and
    // OnMouse needs it to find the canvas in the page.
    _selector = canvasSelector;
    const char* canvas = _selector.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebInput::OnMouse);
    // Moves and releases are listened to on the window, so a drag that leaves the canvas goes on
    // and can end; presses have to start on the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    _installed = true;
}

// A null callback removes the one registered for that target and event. Samples already queued and
// the lists of held keys and pointers stay as they are.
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
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    _installed = false;
}

// Swapping with an empty vector hands over the samples without copying them and leaves the queue
// empty for the next frame.
std::vector<WebPointerSample> WebInput::TakeSamples()
{
    std::vector<WebPointerSample> out;
    out.swap(_queue);
    return out;
}

std::vector<WebKeySample> WebInput::TakeKeys()
{
    std::vector<WebKeySample> out;
    out.swap(_keys);
    return out;
}

// Releases are queued in the order the keys were pressed. Because the held list is then cleared, a
// keyup that still arrives later finds no entry in OnKey and is not queued a second time.
void WebInput::ReleaseKeys()
{
    for (engine::KeyCode key : _keysDown)
    {
        _keys.push_back({key, false});
    }
    _keysDown.clear();
}

// The three ranges are computed from the distance to their first key, so the enum must keep
// letters, digits and function keys consecutive. For F5 the distance from F1 is 4, and 1 + 4 gives
// "F5".
std::string WebInput::KeyName(engine::KeyCode key)
{
    using engine::KeyCode;
    const int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
    {
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
    }
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    {
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    }
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
    {
        return "F" + std::to_string(1 + k - static_cast<int>(KeyCode::F1));
    }
    switch (key)
    {
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::Space:
        return "Space";
    case KeyCode::Enter:
        return "Enter";
    case KeyCode::Backspace:
        return "Backspace";
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::Left:
        return "Left";
    case KeyCode::Right:
        return "Right";
    case KeyCode::Up:
        return "Up";
    case KeyCode::Down:
        return "Down";
    case KeyCode::Shift:
        return "Shift";
    default:
        return "None";
    }
}

engine::KeyCode WebInput::MapCode(const char* code)
{
    using engine::KeyCode;
    if (code == nullptr)
    {
        return KeyCode::None;
    }
    std::string_view c(code);
    struct Named
    {
        std::string_view code;
        KeyCode key;
    };
    // Both Enter keys and both Shift keys share one engine key, so the held list in OnKey sees
    // each pair as a single key.
    static constexpr Named Keys[] = {
        {"Escape", KeyCode::Escape},     {"Space", KeyCode::Space},         {"Enter", KeyCode::Enter},
        {"NumpadEnter", KeyCode::Enter}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::Left},    {"ArrowRight", KeyCode::Right},    {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},    {"ShiftLeft", KeyCode::Shift},     {"ShiftRight", KeyCode::Shift},
    };
    for (const Named& named : Keys)
    {
        if (c == named.code)
        {
            return named.key;
        }
    }
    // The exact length keeps longer codes out: "KeyC" has four characters, and 'C' - 'A' = 2 gives
    // the third letter after the start of the range, counting A as the first.
    if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z')
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    }
    if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9')
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    }
    // Reads one or two digits after the F: "F12" gives 1, then 1 * 10 + 2 = 12, which is 11 past
    // F1. "F13" gives 13, fails the range check and ends as None.
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F')
    {
        int n = 0;
        for (char d : c.substr(1))
        {
            if (d < '0' || d > '9')
            {
                return KeyCode::None;
            }
            n = n * 10 + (d - '0');
        }
        if (n >= 1 && n <= 12)
        {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
        }
    }
    return KeyCode::None;
}

// Keeps the queue at MaxQueued: with 1024 samples waiting, the oldest move is removed before the
// new sample is added. The oldest sample of another phase goes just when no move is queued. Each
// removal is counted in _dropped.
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

// Setting a state the pointer already has changes nothing, so an id is listed at most once and
// ActivePointers can use the size of the list as its count.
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
        // The event lists the other fingers on the screen too; without this check a finger that
        // rests would get the phase of the one that moved or lifted.
        if (!point.isChanged)
        {
            continue;
        }
        // Browsers number touches from 0 (Chromium) or with large values (Safari); shifted by
        // one they stay positive and distinct from the mouse's 0.
        int id = static_cast<int>(point.identifier & 0x3fffffff) + 1;
        // Read before SetDown changes the list. Moves, ends and cancels of a touch whose start was
        // not seen are skipped, so the game gets no release without a press.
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
        // Touch positions come in CSS pixels relative to the canvas: 100 at a ratio of 2.5 becomes
        // 250 in the drawing buffer.
        sample.x = static_cast<float>(static_cast<double>(point.targetX) * self->_pixelRatio);
        sample.y = static_cast<float>(static_cast<double>(point.targetY) * self->_pixelRatio);
        sample.touch = true;
        sample.pressed = phase == WebPointerSample::Phase::Down || phase == WebPointerSample::Phase::Move;
        sample.timeMs = now;
        // The pressed flag is also the new state: a down or move keeps the id listed, an up or
        // cancel removes it.
        self->SetDown(id, sample.pressed);
        self->Push(sample);
    }
    // Browsers differ in whether the start or the end of a touch counts as the gesture that allows
    // sound, so both try.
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
    // With a touch at 1000 ms, a mouse event at 1349 ms is dropped and one at 1350 ms is handled.
    // The very negative starting value of _lastTouchMs lets the mouse work before any touch.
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
        // Client coordinates and the canvas rectangle are both measured from the viewport, so
        // their difference is the place on the canvas: 130 with the left edge at 30 gives 100.
        // Outside the canvas it may be negative or beyond its size.
        x = static_cast<double>(event->clientX) - left;
        y = static_cast<double>(event->clientY) - top;
    }
    sample.x = static_cast<float>(x * self->_pixelRatio);
    sample.y = static_cast<float>(y * self->_pixelRatio);

    switch (type)
    {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Button 0 is the primary one. Other buttons return false here, which leaves their default
        // action to the browser.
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
        // A move with the button up is still queued, as hovering, with pressed set to false.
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
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Done before the key is mapped, so a key the game ignores can start the sound as well.
    if (down)
    {
        self->ResumeAudio();
    }
    engine::KeyCode key = MapCode(event->code);
    // Some browsers leave `code` empty for Escape on a virtual keyboard.
    if (key == engine::KeyCode::None && std::strcmp(event->key, "Escape") == 0)
    {
        key = engine::KeyCode::Escape;
    }
    if (key == engine::KeyCode::None)
    {
        return EM_FALSE;
    }
    // Auto-repeat sends more keydowns for a key already in this list; they match neither branch
    // below and queue nothing.
    auto held = std::find(self->_keysDown.begin(), self->_keysDown.end(), key);
    if (down && held == self->_keysDown.end())
    {
        self->_keysDown.push_back(key);
        // The limit applies to presses alone. A release is queued even when the queue is full, so
        // a key whose press was already taken does not stay held.
        if (self->_keys.size() < MaxQueued)
        {
            self->_keys.push_back({key, true});
        }
    }
    else if (!down && held != self->_keysDown.end())
    {
        self->_keysDown.erase(held);
        self->_keys.push_back({key, false});
    }
    // The function keys stay the browser's (reload, developer tools, full screen).
    const bool functionKey = key >= engine::KeyCode::F1 && key <= engine::KeyCode::F12;
    // For the other known keys, true cancels the browser's default action, repeats included, so
    // arrows and Space do not scroll the page and Tab does not move the focus.
    return functionKey ? EM_FALSE : EM_TRUE;
}

} // namespace platform::web
