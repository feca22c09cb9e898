#pragma once
// The designer's scene that shows one level: what a designer opens to look at a board. It holds
// the tuning record, the game's sound player, the level store, the orthographic main camera,
// one puzzle object with its board, a caption "第 N 关" (N counted from 1), and the director
// that spawns the board, frames it and fits the camera to it.
//
// `level` counts from 0, as the level store does; none shows the player's current level. A
// level that does not exist or does not build logs an error and shows an empty lattice-free
// screen with its caption. The scene raises the tween capacity to the game's 30 000 first.
//
// Besides the board it answers the back key (quit) and writes what a test needs to see in the
// event log:
//   board    state "spawned" (level, nodes, fields, arcs), "ready" (level: the last node's
//            wave-in ended) or "invalid" (level: nothing was spawned)
//   gesture  every recognised swipe (kind, direction, start, end, touches) and tap (position)

#include <optional>

namespace engine
{
class Engine;
}

namespace app
{

void BuildLevelScene(engine::Engine& engine, std::optional<int> level);

} // namespace app
