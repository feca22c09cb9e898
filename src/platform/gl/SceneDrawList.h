#pragma once
// Fills a DrawList from the engine's scene: the main camera's matrices and clear colour, every
// active mesh renderer with its material (main colour, "_EmissionColor", shader kind), every
// sprite and text label (in the world, or in pixels under a screen-space canvas), and the
// frame's immediate-mode labels. Shared by the desktop and web platforms.
//
// It runs every frame over every object, so it keeps to what is cheap: components are told
// apart by their draw kind (no casts), world matrices come from the transforms' kept copies,
// colours are read by property id, the canvas an item draws on is handed down the walk, and a
// subtree whose DrawBounds lies off the camera's view is skipped whole.

#include "platform/gl/DrawList.h"

namespace engine
{
class Scene;
class ScreenLabels;
enum class MeshKind;
} // namespace engine

namespace platform::gl
{

class SceneDrawList
{
public:
    // width and height are the drawable's size in pixels; labels may be null.
    static void Build(const engine::Scene& scene, const engine::ScreenLabels* labels, int width, int height,
                      DrawList& out);
    static MeshShape ShapeOf(engine::MeshKind kind);
};

} // namespace platform::gl
