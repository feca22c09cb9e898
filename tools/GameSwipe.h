#pragma once

// A swipe played the way the game plays it on a board: with nothing held it pulls the arc
// behind the swiped node; with an arc held it pushes the arc onto the field leaving the node,
// and the game only takes that push from a node of the player's island. (The puzzle itself
// would also take it from the far end of a field that touches the island; `play` shows the
// puzzle's own answer, tutorials and solutions must follow the game's stricter rule.)

#include "core/data/PointDir.h"
#include "core/game/Puzzle.h"

namespace Tools
{

class GameSwipe
{
public:
    GameSwipe() = delete;

    // True when the game accepts the swipe; the puzzle then holds the new position.
    static bool Play(Core::Game::Puzzle& puzzle, const Core::Data::PointDir& swipe);
};

} // namespace Tools
