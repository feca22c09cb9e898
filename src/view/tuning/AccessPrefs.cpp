/*
 * Reads and writes the comfort switches in the stored preferences, and copies reduced motion into
 * the live GameDef, where MotionTime and MotionDelay pick it up.
 */
#include "view/tuning/AccessPrefs.h"

#include "engine/storage/Preferences.h"
#include "view/tuning/GameDef.h"

namespace View::Control::AccessPrefs
{

bool ReducedMotion(const engine::Preferences& prefs, bool systemAsks, bool forced)
{
    if (forced) return true;
    // HasKey tells a stored 0 from no choice at all: with 0 stored and systemAsks true, the result
    // is false.
    if (prefs.HasKey(ReducedMotionKey)) return prefs.GetInt(ReducedMotionKey, 0) != 0;
    return systemAsks;
}

bool ApplyReducedMotion(const engine::Preferences& prefs, bool systemAsks, bool forced)
{
    const bool on = ReducedMotion(prefs, systemAsks, forced);
    if (GameDef* def = GameDef::TryGet()) def->ReducedMotion = on;
    return on;
}

void SetReducedMotion(engine::Preferences& prefs, bool on)
{
    prefs.SetInt(ReducedMotionKey, on ? 1 : 0);
    if (GameDef* def = GameDef::TryGet()) def->ReducedMotion = on;
}

bool HapticsOn(const engine::Preferences& prefs)
{
    return prefs.GetInt(HapticsKey, 1) != 0;
}

void SetHaptics(engine::Preferences& prefs, bool on)
{
    prefs.SetInt(HapticsKey, on ? 1 : 0);
}

} // namespace View::Control::AccessPrefs
