#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace View::Control
{

// What a button does; each button object is named after its type, so scripts can find it.
//   LevelSelect   to the list, or, in the list, into the level at its centre
//   RestartLevel  the current level from the start
//   Settings      the settings panel in or out
//   MusicToggle   music on or off
//   SfxToggle     sound effects on or off
//   Hint          the next swipe on the board in play (the board's HintController answers it)
//   ReducedMotionToggle   less motion on or off (View::Control::AccessPrefs)
//   HapticsToggle         haptic pulses on or off
//   CloseSettings the settings panel's close control (the panel out again)
//   HighContrast  the high-contrast board colours on or off
//   LanguageToggle  the game's language: Chinese or English (kept in the preferences)
enum class ButtonType : std::int32_t
{
    LevelSelect = 0,
    RestartLevel = 1,
    Settings = 2,
    MusicToggle = 3,
    SfxToggle = 4,
    Hint = 5,
    ReducedMotionToggle = 6,
    HapticsToggle = 7,
    CloseSettings = 8,
    HighContrast = 9,
    LanguageToggle = 10,
};

inline constexpr int ButtonTypeCount = 11;

inline constexpr std::array<std::string_view, ButtonTypeCount> ButtonTypeNames = {
    "LevelSelect",         "RestartLevel",  "Settings",      "MusicToggle",  "SfxToggle",     "Hint",
    "ReducedMotionToggle", "HapticsToggle", "CloseSettings", "HighContrast", "LanguageToggle"};

// The type's name; empty for a value outside the enumeration.
constexpr std::string_view ButtonTypeName(ButtonType type)
{
    const int i = static_cast<int>(type);
    return i >= 0 && i < ButtonTypeCount ? ButtonTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

} // namespace View::Control
