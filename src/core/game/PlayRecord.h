#pragma once

// The level record of a puzzle in play: what a save keeps so that opening it again rebuilds the
// position exactly. The game saves it after every move, and the level tool and the tests make
// the same record from the same puzzle.
//
//   name, description, win count, tutorial   those of the puzzle's own level record
//   nodes       every node's position, in the board's order; final node: the first final one
//               ((0,0) when there is none)
//   arcs        the field key (PointDir) under each arc lying on the board: the arcs never
//               pushed in the board's order, then each pushed arc in the order of its last push;
//               an arc held is written last, on the field it was pulled off (it is pulled again
//               when the record is opened)
//   start node  the node of the last pull, else the board's start node; start pull: the held
//               arc's pull direction, None when nothing is held
//   moves, best score   the puzzle's; number and time   the caller's (`number`, `timeElapsed`)

#include <cstdint>

#include "core/records/Level.h"

namespace Core::Game
{

class Puzzle;

Level PlayRecord(const Puzzle& puzzle, std::int32_t number, double timeElapsed);

} // namespace Core::Game
