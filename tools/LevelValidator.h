#pragma once

// Says why a level would not play as its author meant, in words a level designer can act on.
//
// The level's board is built again step by step on the board model itself (node by node, then
// arc by arc) so that the first step that fails can be named: start equal to final, no nodes, a
// repeated node, a node between two joined nodes, an arc on a missing node or field, an arc on a
// field that already carries one, arcs on crossing fields. A level that builds is then checked
// as the game would open it: a stored start pull must be accepted, and every step of its
// tutorial must be a swipe the game accepts at that point (a pull, then a push from a node of the
// player's island onto a field of the held arc's length, and so on), or the player could never
// leave the tutorial.

#include <optional>
#include <string>
#include <vector>

#include "core/data/PointDir.h"
#include "core/game/Puzzle.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"

namespace Tools
{

class LevelValidator
{
public:
    LevelValidator() = delete;

    // Why the level does not build; nothing when it does.
    static std::optional<std::string> BuildProblem(const Core::Game::Level& level);

    // Why the puzzle refuses the swipe as it stands: a pull when nothing is held, else a push.
    static std::string SwipeProblem(const Core::Game::Puzzle& puzzle, const Core::Data::PointDir& swipe);

    // The first problem of the level (build, start pull, tutorial); nothing when it is sound.
    static std::optional<std::string> Check(const Core::Game::Level& level);

    // What is sound but probably not meant, for the levels that pass Check, each as
    // "level N: WHAT": a level already won when it opens, a tutorial whose last step does not
    // win, and a level that is the same board as an earlier one (up to a shift, turn or mirror).
    static std::vector<std::string> Warnings(const Core::Game::LevelPack& pack);
};

} // namespace Tools
