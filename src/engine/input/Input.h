#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Screen.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine
{

// Pointer and key input of one frame.
//
// Platforms push what they observe at any moment (PushPointer, PushKey, SetMousePosition,
// SetScreen); nothing becomes visible to the game until BeginFrame takes the queued events into
// the new frame. During the frame the game reads key and mouse-button state with the usual
// held / went-down-this-frame / went-up-this-frame questions, and the gesture recognisers read
// the frame's pointer events in arrival order. Each pointer event carries the moment it arrived,
// told on the frame clock: a press, a flick and a lift that all come in during one slow frame
// keep their own spacing, so a swipe's duration and a tap's length are what the player did, not
// a multiple of the frame time. A key pressed and released between two frames
// still reports both GetKeyDown and GetKeyUp in the next frame, and is not held.
//
// The primary mouse button is button 0 and follows the mouse pointer (PointerEvent::MouseId):
// its Down and Up events press and release it. Touches do not press mouse buttons.
class Input
{
public:
    // Room kept from the start for this many events and pointers in a frame, so that the
    // first touches of a run allocate nothing (more still work; the lists grow then).
    static constexpr std::size_t ReservedPointers = 16;

    Input();

    // --- platform side -------------------------------------------------------------------
    void PushPointer(const PointerEvent& event);
    void PushKey(KeyCode key, bool down);
    // Where the mouse is while no button is held (hover); pressed moves arrive as events.
    void SetMousePosition(glm::vec2 position);
    void SetScreen(const Screen& screen) { _screen = screen; }
    // The clock that stamps pointer events as they are pushed (seconds, any origin, never going
    // backwards); by default the process's steady clock. A platform that replays input on its
    // own timeline (the headless runner) sets its timeline's clock here. BeginFrame reads it
    // once more to place each event at frame time - (now - arrival), kept between the previous
    // frame's time and this one's.
    void SetEventClock(std::function<double()> clock);

    // Starts a frame at `time` (unscaled seconds): the queued events become this frame's.
    void BeginFrame(double time);

    // --- game side -----------------------------------------------------------------------
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return _mousePosition; }

    // This frame's pointer events, oldest first, each stamped with when it arrived (see above).
    std::span<const PointerEvent> PointerEvents() const { return _frameEvents; }
    // Pointers down (mouse included) after this frame's events.
    int PointerCount() const { return static_cast<int>(_down.size()); }

    const Screen& GetScreen() const { return _screen; }
    double FrameTime() const { return _time; }

    // --- modal capture -------------------------------------------------------------------
    // A modal card (the advertisement) takes every pointer while it is up. From the next frame
    // on, PointerEvents() - what the gesture recognisers and the collider presses see - leaves
    // the pointers out and CapturedPointerEvents() has them instead. Pointers the game held
    // when the capture began are cancelled for the game in that frame (their later events go
    // nowhere); pointers that went down under the capture stay with it until they lift, even if
    // it ends first, so the game never sees half a gesture. While a capture lasts the key and
    // mouse-button questions answer false for the game (the back key must not quit the game
    // from under the card), also for the rest of the frame in which it ends; the card asks
    // CapturedKey / CapturedKeyDown. Captures nest: each BeginCapture needs its EndCapture.
    void BeginCapture() { ++_captures; }
    void EndCapture()
    {
        if (_captures > 0) --_captures;
    }
    bool Captured() const { return _captures > 0; }
    std::span<const PointerEvent> CapturedPointerEvents() const { return _capturedEvents; }
    bool CapturedKey(KeyCode key) const;
    bool CapturedKeyDown(KeyCode key) const;

    // Events queued between frames. Beyond this a move takes the place of its pointer's latest
    // queued event when that is a move too; otherwise (and for a press or release) the oldest
    // move that a later event of the same pointer supersedes makes room. So a stalled frame
    // cannot grow the queue without end, never loses a press or a release, and every press
    // keeps its own path: where and when each touch went down and lifted survive.
    static constexpr std::size_t MaxQueuedEvents = 4096;

private:
    struct KeyEvent
    {
        KeyCode Key;
        bool Down;
    };

    static std::size_t Index(KeyCode key);
    double EventClockNow() const;
    // Frees one place in a full queue; false when the move `forMove` should be dropped instead.
    bool MakeRoom(bool forMove);

    // Splits this frame's events between the game and the capture.
    void RouteCaptured(double previous);
    bool KeysCaptured() const { return _captures > 0 || _frameCaptured; }

    std::function<double()> _eventClock;
    std::vector<PointerEvent> _capturedEvents;
    std::vector<PointerEvent> _routeScratch;
    std::vector<PointerEvent> _gamePointers; // held by the game: id and last position
    std::vector<int> _capturePointers;       // went down under a capture, not lifted yet
    std::vector<int> _lostPointers;          // taken from the game by a capture, not lifted yet
    int _captures = 0;
    bool _frameCaptured = false; // a capture held this frame's keys when it began
    std::vector<PointerEvent> _queued;
    std::vector<PointerEvent> _frameEvents;
    std::vector<KeyEvent> _queuedKeys;
    std::vector<int> _down;

    std::array<bool, KeyCodeCount> _held{};
    std::array<bool, KeyCodeCount> _wentDown{};
    std::array<bool, KeyCodeCount> _wentUp{};

    bool _mouseHeld = false;
    bool _mouseWentDown = false;
    bool _mouseWentUp = false;
    glm::vec2 _mousePosition{0.0f, 0.0f};

    Screen _screen;
    double _time = 0.0;
};

} // namespace engine
