#pragma once

#include <optional>
#include <string>

namespace Core::Game
{

// The services the level store needs from the game around it, kept behind a small interface so
// that the store has no engine dependency. Every call comes from the main thread, except
// LogWarning for a failed background write, which comes from the writer thread.
class ILevelsHost
{
public:
    virtual ~ILevelsHost() = default;

    // The text of a shipped resource addressed by path without extension
    // ("Levels/BeginnerLevels"); nothing when there is no such resource.
    virtual std::optional<std::string> ReadTextResource(const std::string& path) = 0;

    // Analytics: a level was finished for the first time (it unlocked the next one).
    virtual void FinishLevel(int levelNumber) = 0;

    // Analytics: a custom event by name ("clicklv4", "adsreset0").
    virtual void CustomEvent(const std::string& name) = 0;

    // A warning for the game's log (an unreadable saved copy, a failed write). Must be safe to
    // call from the writer thread.
    virtual void LogWarning(const std::string& message) = 0;
};

} // namespace Core::Game
