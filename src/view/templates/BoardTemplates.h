#pragma once
// The board's designer templates, as builder functions with the designer's values: what an
// editor would hold as prefabs, written out.
//
//   NodeTemplate()       "NodeView": NodeView, NodeTransit, ScaleScript; children "Rotor" (a
//                        bevelled cube, node-mode Colorizer) and "RotorFinal" (switched off: the
//                        final node's diamond, node-mode Colorizer); the checkmark template
//   ArcTemplate()        "ArcView": a bar along x with ArcView, ScaleScript, Colorizer
//   FieldTemplate()      "FieldView": a flat see-through strip with an emission colour
//   GridLineTemplate()   a unit box stretched by the lattice, Colorizer, GridTransit
//   GridPointTemplate()  a small sphere, Colorizer, GridTransit
//   CheckmarkTemplate(), MarkerTemplate()
//
//   ApplyDesignerTuning(def)   the scene's overrides of the tuning record: the node state
//                        materials (dark and lit) and the template sizes the lattice reads
//                        (RotorWidth, GridPointWidth)
//   BuildPuzzleObject(scene, parent, name)
//                        a puzzle object: PuzzleScale with its BoxCollider, PuzzleSpawner,
//                        ItemPool (templates above), GameBoardAudio, and the child "Lattice"
//                        with its LatticeView. The GameDef (and GameAudio, for sound) must exist
//                        before it is built.

#include <string>

#include "engine/scene/Template.h"

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace View::Control
{
class GameDef;
}

namespace View::Templates
{

// The sizes the templates are built with (the tuning record is given the same values).
inline constexpr float RotorWidth = 1.0f;
inline constexpr float GridPointWidth = 0.2f;

engine::Template NodeTemplate();
engine::Template ArcTemplate();
engine::Template FieldTemplate();
engine::Template GridLineTemplate();
engine::Template GridPointTemplate();
engine::Template CheckmarkTemplate();
engine::Template MarkerTemplate();

void ApplyDesignerTuning(View::Control::GameDef& def);

engine::GameObject& BuildPuzzleObject(engine::Scene& scene, engine::Transform* parent = nullptr,
                                      std::string name = "Puzzle");

} // namespace View::Templates
