#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::headless
{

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
    using Action = std::variant<Pointer, Key, ScreenSize, Quit>;

    struct Step
    {
        double Time = 0.0;
        Action What;
    };

    // Limits that keep a malformed or hostile script from running away.
    static constexpr std::size_t MaxSteps = 200000;
    static constexpr double MaxTime = 3600.0;

    // Parses `text`; on failure returns none and sets `error` to "line N: what is wrong".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // Reads and parses a file (at most 8 MB).
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<Step>& Steps() const { return _steps; }
    // The clock at the end of the script.
    double Duration() const { return _duration; }

    static std::optional<engine::KeyCode> KeyFromName(std::string_view name);

private:
    std::vector<Step> _steps;
    double _duration = 0.0;
};

} // namespace platform::headless
