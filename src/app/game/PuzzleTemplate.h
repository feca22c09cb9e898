#pragma once
// The puzzle object template of the game scene, registered by path so that the level list makes
// one copy per level ("a live object cannot be copied": each copy is built afresh).
//
//   PuzzleGame           PuzzleScale + BoxCollider, PuzzleSpawner, ItemPool, GameBoardAudio,
//                        PuzzleState, BoardInput, BoardAction, PuzzleView
//     Lattice            LatticeView
//     CursorSwipe        the tutorial hand
//     PuzzleInfo         the caption "第 N 关"
//
// The copies do not save their moves: the list switches saving on for the board being played
// only (PlayComponents::SetSaveMoves).

#include <string_view>

namespace engine
{
class Engine;
class Template;
} // namespace engine

namespace app::game
{

inline constexpr std::string_view PuzzleTemplatePath = "Prefabs/PuzzleGame";

engine::Template PuzzleTemplate();
// Registers PuzzleTemplate() under PuzzleTemplatePath.
void RegisterPuzzleTemplate(engine::Engine& engine);

} // namespace app::game
