#pragma once
// The player's comfort switches, kept in the stored preferences as integers (1 on, 0 off):
//
//   ReducedMotionKey  "reducedMotion": shorter waves, spins and coasting (GameDef::ReducedMotion).
//                     Missing: whatever the device asks for (a browser's prefers-reduced-motion);
//                     `--reduced-motion` turns it on for the run whatever is stored.
//   HapticsKey        "haptics": a short pulse on a move, a double one on a refused swipe that
//                     shakes or rolls a node, where the device can vibrate. Missing: on.
//
// Nothing is written until the player flips a switch, so a device's own request keeps deciding
// for a player who never chose.
//
//   ApplyReducedMotion(prefs, systemAsks, forced)   sets the live GameDef from the three
//   SetReducedMotion(prefs, on)                     the switch: stores it and applies it now
//   HapticsOn(prefs) / SetHaptics(prefs, on)

#include "infra/texts/GameTexts.h"

#include <string_view>

namespace engine
{
class Preferences;
}

namespace View::Control::AccessPrefs
{

inline constexpr std::string_view ReducedMotionKey = "reducedMotion";
inline constexpr std::string_view HapticsKey = "haptics";

// The switches' labels in the settings panel (their Chinese texts; the panel shows the table's).
inline constexpr TextId ReducedMotionText = TextId::SettingsReducedMotion;
inline constexpr TextId HapticsText = TextId::SettingsHaptics;
inline constexpr std::string_view ReducedMotionLabel = GameTexts::Chinese(ReducedMotionText);
inline constexpr std::string_view HapticsLabel = GameTexts::Chinese(HapticsText);

// The setting as it stands: the stored choice, else the device's request; `forced` wins.
bool ReducedMotion(const engine::Preferences& prefs, bool systemAsks, bool forced);
// Sets the scene's tuning record (when there is one) and returns the value applied.
bool ApplyReducedMotion(const engine::Preferences& prefs, bool systemAsks, bool forced);
void SetReducedMotion(engine::Preferences& prefs, bool on);

bool HapticsOn(const engine::Preferences& prefs);
void SetHaptics(engine::Preferences& prefs, bool on);

} // namespace View::Control::AccessPrefs
