#pragma once
// Browser input for the game: mouse and multi-touch on the canvas, and the keyboard.
//
// Every event becomes a `WebPointerSample` in drawing-buffer pixels (origin top left, y
// down), queued until the frame loop takes them. A touch is handled by the touch callbacks
// alone: they cancel the browser's default action, so the page neither scrolls nor zooms and
// the browser does not also send the compatibility mouse events; mouse events that still
// arrive shortly after a touch are dropped as well. A mouse press that ends outside the
// canvas still ends (the release is listened to on the window).
//
// Keys the engine knows (Escape, the back key; Space, Enter, arrows, letters, digits, F1-F12)
// are queued as presses and releases, by their place on the keyboard (the event's `code`), so a
// layout does not move them; a held key repeating is one press. The page keeps the function
// keys (reload, developer tools). When the window loses the focus, keys still held are released.
//
// A touch, click or key press also resumes the audio output, which browsers keep suspended
// until the player has interacted with the page.

#include "engine/input/KeyCode.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web
{

struct WebPointerSample
{
    enum class Phase : std::uint8_t
    {
        Down,
        Move,
        Up,
        Cancel
    };
    Phase phase = Phase::Move;
    // 0 is the mouse; touches count from 1 in the order the browser numbers them.
    int id = 0;
    float x = 0; // drawing-buffer pixels from the left edge
    float y = 0; // drawing-buffer pixels from the top edge
    bool touch = false;
    bool pressed = false; // a button or finger is down (false for a hovering mouse)
    double timeMs = 0;    // emscripten_get_now() when the event arrived
};

struct WebKeySample
{
    engine::KeyCode key = engine::KeyCode::None;
    bool down = false;
};

class WebInput
{
public:
    // Longest queue kept between two frames; older samples are dropped first, so a stalled
    // tab cannot grow memory without bound.
    static constexpr std::size_t MaxQueued = 1024;
    // Mouse events this soon after a touch are the browser's emulation of that touch.
    static constexpr double TouchMouseGuardMs = 350;

    WebInput() = default;
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Registers the callbacks on the canvas (and the window for releases and keys).
    void Install(const std::string& canvasSelector);
    void Uninstall();

    // Pixel ratio used to turn CSS pixels into drawing-buffer pixels; set on every resize.
    void SetPixelRatio(double ratio) { _pixelRatio = ratio; }

    // Samples since the last call, oldest first.
    std::vector<WebPointerSample> TakeSamples();
    // Key presses and releases since the last call, oldest first.
    std::vector<WebKeySample> TakeKeys();
    // Queues a release of every key still held (the window lost the focus: the release will go
    // elsewhere).
    void ReleaseKeys();
    // The engine's key for a KeyboardEvent `code` ("KeyA", "Digit1", "ArrowLeft", ...); None for
    // keys the game ignores.
    static engine::KeyCode MapCode(const char* code);
    // The key's name as input scripts write it ("Escape", "Left", "A", "7", "F5").
    static std::string KeyName(engine::KeyCode key);
    // Touches and buttons currently down.
    int ActivePointers() const { return static_cast<int>(_down.size()); }
    std::uint64_t DroppedSamples() const { return _dropped; }

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user);

    void Push(WebPointerSample sample);
    void ResumeAudio();
    bool IsDown(int id) const;
    void SetDown(int id, bool down);

    std::string _selector;
    bool _installed = false;
    double _pixelRatio = 1;
    double _lastTouchMs = -1e9;
    bool _mouseDown = false;
    std::vector<WebKeySample> _keys;
    std::vector<engine::KeyCode> _keysDown;
    std::vector<int> _down;
    std::vector<WebPointerSample> _queue;
    std::uint64_t _dropped = 0;
};

} // namespace platform::web
