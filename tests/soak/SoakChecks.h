#pragma once

// What the bot soak checks in a round's event log against the saved pack before and after the
// round. Each check gives one line per fault, naming the level and the frame where it shows.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/LevelPack.h"

namespace Soak
{

struct RoundRecord
{
    const Core::Game::LevelPack& Before;
    const Core::Game::LevelPack& After;
    // By level: its board is won as soon as it is built (the final node on the start island).
    const std::vector<bool>& WonWhenBuilt;
    const std::vector<nlohmann::json>& Events;
};

// A won level keeps its win count and best score (a restart or a change of level takes
// nothing away), every win stored is one the player saw (a `win` entry), and the best score is
// the fewest moves of any win.
std::vector<std::string> ProgressFaults(const RoundRecord& round);

// No level above the highest unlocked one (as the wins so far have raised it) starts in play.
std::vector<std::string> LockFaults(const RoundRecord& round);

// A level wins again only after something the player did: a move on it, a restart of it, or
// entering it (at launch, from the list, after the level before it). A level won when built
// that the flow comes back to after its own win waits for the player.
std::vector<std::string> RepeatedWinFaults(const RoundRecord& round);

// A round that played a move the board took, or a restart, wrote the saved copy (each of them
// saves). A round that only looked around (refused moves, the list, the settings) may write none.
std::vector<std::string> SaveFaults(const std::vector<nlohmann::json>& events);

} // namespace Soak
