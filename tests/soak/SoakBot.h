#pragma once

// The soak's player: one round of play as an input script, from what the bot knows when the
// round starts (the board the saved copy opens on, and the nodes of the level after it).

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/data/Point.h"
#include "core/game/Puzzle.h"

namespace Soak
{

constexpr int ScreenW = 720;
constexpr int ScreenH = 1280;

// Where a button sits on the screen while the game plays at rest: a tap there in another mode
// lands on whatever is there then, or on a button slid or turned away.
struct ButtonSpot
{
    std::string Name;
    int X = 0;
    int Y = 0;
};

struct RoundKnowledge
{
    // The board the game opens on, as the saved copy builds it; null when it does not build.
    Core::Game::Puzzle* Puzzle = nullptr;
    // The nodes of the level the flow goes to after a win of that board.
    std::vector<Core::Data::Point> NextNodes;
    std::vector<ButtonSpot> Spots;
};

// `count` actions as an input script. It always ends by settling the game (the ad card closed,
// every animation, save and delayed destruction done).
std::string PlayerScript(std::mt19937& rng, int count, const RoundKnowledge& known);

} // namespace Soak
