#pragma once
// A veil in the background's colour behind the buttons at the top right, shown with the level
// list: the boards above the one at the centre pass under it and fade out before they reach the
// buttons, instead of running under them. It hangs below an anchor at the safe area's top-right
// corner, in HUD units: solid over the buttons and the label below them, then a soft edge of a
// few steps towards the board; it reaches past the screen's edges, which cost nothing.
//
//   Build(scene, anchor)   its layers below the anchor (the largest, faintest, farthest)
//   Reach(screen)          the screen pixels it covers from the top-right corner, soft edge
//                          included: what the board at the list's centre keeps clear of
//   Update                 its colour follows the main camera's background (the high-contrast
//                          switch changes it), each layer keeping its own alpha

#include "engine/input/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class MeshRenderer;
class Scene;
class Transform;
} // namespace engine

namespace View::Control
{

class ButtonsVeil : public engine::Component
{
public:
    // From the safe area's corner, in HUD units: the two buttons end 2.6 units in and 1.1 down,
    // their label 1.65 down.
    static constexpr float SolidWidth = 2.9f;
    static constexpr float SolidHeight = 1.85f;
    static constexpr float FadeWidth = 0.9f;
    static constexpr int FadeSteps = 6;

    static ButtonsVeil& Build(engine::Scene& scene, engine::Transform& anchor);
    static engine::Vector2 Reach(const engine::Screen& screen);

protected:
    void Update() override;

private:
    std::vector<engine::MeshRenderer*> _layers;
};

} // namespace View::Control
