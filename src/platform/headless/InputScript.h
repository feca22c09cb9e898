#pragma once

#include "base/Result.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::headless
{

using engine::Vector2;

// A script of pointer and key input for a headless run, read from a small text format (one
// command a line; '#' starts a comment). The script keeps a clock that starts at 0; commands
// happen at the clock's current time, and `wait` moves it on. Coordinates are screen pixels with
// the origin at the bottom-left corner and y up. See the README's "Input scripts" section.
//
//   wait SECONDS                 move the clock on
//   at SECONDS                   set the clock (never backwards)
//   down ID X Y / move ID X Y / up ID X Y / cancel ID
//                                one pointer event; ID is a number (a finger) or "mouse"
//   tap X Y                      a touch down and up at X Y, 0.05 s apart (id 1)
//   swipe X1 Y1 X2 Y2 [SECONDS] [ID]
//                                down at the start, a move every 1/60 s along the line, up at
//                                the end (default 0.2 s, id 1); the clock ends after the swipe
//   key NAME [down|up]           a key (Escape, Space, Enter, A..Z, 0..9, F1..F12, Left, ...)
//                                pressed and released, or only pressed or released
//   screen WIDTH HEIGHT [DPI]    the drawable size from now on
//   quit                         ask the game to quit
//   swipe-node X Y DIR [SECONDS] [CM]
//                                a swipe (finger 1) from the screen position of node (X,Y) of
//                                the board in play towards DIR (Up, Down, Left, Right), CM
//                                centimetres long (default 1) over SECONDS (default 0.2, at
//                                most 0.9); the node is looked up when the moment comes
//   wait-idle [TIMEOUT]          wait until the game is at rest (default 10 s); the clock of
//                                every later command moves by the time waited
//   tap-object NAME              a tap (finger 1, 0.05 s) at the screen position of the active
//                                object named NAME (or tagged NAME), looked up when the moment
//                                comes
//   drag-list DY [SECONDS]       a one-finger drag of DY pixels up the screen (down when
//                                negative) through the screen's centre over SECONDS (default
//                                0.3), a move every 1/60 s; the clock ends after it
//
// swipe-node and wait-idle are resolved by the runner when their moment comes (see
// HeadlessRunner); every step keeps its line so that a command that cannot be carried out then
// is reported against it.
class InputScript
{
public:
    struct Pointer
    {
        engine::PointerEvent Event;
    };
    struct Key
    {
        engine::KeyCode Code;
        bool Down;
    };
    struct ScreenSize
    {
        int Width;
        int Height;
        float Dpi; // 0: keep
    };
    struct Quit
    {
    };
    struct SwipeNode
    {
        int X;
        int Y;
        std::string Direction; // as written in the script's words: "Up", "Down", "Left", "Right"
        Vector2 Unit;          // the swipe's direction on the screen, y up
        double Seconds;
        double Centimetres;
    };
    struct WaitIdle
    {
        double Timeout;
    };
    struct TapObject
    {
        std::string Name;
    };
    struct DragList
    {
        double Dy;
        double Seconds;
    };
    using Action = std::variant<Pointer, Key, ScreenSize, Quit, SwipeNode, WaitIdle, TapObject, DragList>;

    struct Step
    {
        double Time = 0.0;
        Action What;
        int Line = 0;
    };

    static constexpr double DefaultSwipeSeconds = 0.2;
    static constexpr double MaxSwipeSeconds = 0.9;
    static constexpr double DefaultWaitIdleTimeout = 10.0;
    static constexpr double TapSeconds = 0.05;
    static constexpr double DefaultDragSeconds = 0.3;

    // Limits that keep a malformed or hostile script from running away.
    static constexpr std::size_t MaxSteps = 200000;
    static constexpr double MaxTime = 3600.0;

    // Parses `text`; a failure says "line N: what is wrong".
    static Base::Result<InputScript> Parse(std::string_view text);
    // Reads and parses a file (at most 8 MB); a failure names the file.
    static Base::Result<InputScript> Load(const std::string& path);

    const std::vector<Step>& Steps() const { return _steps; }
    // The clock at the end of the script.
    double Duration() const { return _duration; }

    static std::optional<engine::KeyCode> KeyFromName(std::string_view name);

private:
    std::vector<Step> _steps;
    double _duration = 0.0;
};

} // namespace platform::headless
