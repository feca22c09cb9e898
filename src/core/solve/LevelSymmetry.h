#pragma once

// Levels that are the same board seen from another side: shifted, turned by quarter turns or
// mirrored. Such levels play alike (the rules know no up or left), so a pack should hold only
// one of them.

#include <string>

namespace Core::Game
{
class Level;
}

namespace Core::Solve
{

class LevelSymmetry
{
public:
    LevelSymmetry() = delete;

    // A text that two levels share exactly when one is a shift, turn or mirror of the other:
    // nodes, arcs (by their two end nodes), start node, final node and the stored start pull.
    // Names, descriptions, progress and tutorials do not count.
    static std::string CanonicalKey(const Game::Level& level);

    static bool SameBoard(const Game::Level& a, const Game::Level& b);
};

} // namespace Core::Solve
