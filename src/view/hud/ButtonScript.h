#pragma once

#include "engine/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/EaseKind.h"
#include "view/hud/ButtonType.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

namespace View::Control
{

// A three-dimensional button (on an object with a box collider). A press pushes it in along its
// local z and out again, switches its look between its two shapes when it has them, and raises
// ButtonPressed with its type. A press while the button still moves is ignored, so two quick
// presses make one action; so is a press on a button that is hidden (nothing of it is drawn),
// turned away from the camera (the rotator's far face) or slid out of the camera's view (a menu
// put away): it takes no tap where the player cannot see it.
//
// The press is seen as well as felt: while the button is in, it is drawn a little smaller and
// darker (PressedScale, PressedShade), and it comes back with the same timing.
//
// A button with one look has no shapes set (its look is simply part of it) and never changes it.
// A button with two looks sets both: prefsKey names a stored preference that picks the look at
// start, a value other than 0 showing the secondary shape. The music and sound toggles use
// "music.status" and "sfx.status" (0 on, 1 off), so their secondary shape is the "off" look. The
// look flips with every accepted press, whether or not the action behind it was carried out; a
// shape that is missing is never switched to.
class ButtonScript : public engine::Component
{
public:
    View::Control::ButtonType ButtonType = View::Control::ButtonType::LevelSelect;
    float ButtonDistance = 0.5f;
    engine::Handle<engine::GameObject> ButtonShapePrimary;
    engine::Handle<engine::GameObject> ButtonShapeSecondary;
    engine::Handle<engine::GameObject> CurrentShape;
    std::string prefsKey;
    // Picks the look at start from a live setting instead of prefsKey (true: the secondary
    // shape), for a switch whose stored value may be missing while the device decides.
    std::function<bool()> SecondaryWhen;
    float PressedScale = 0.88f;
    float PressedShade = 0.78f; // the colours' factor while pressed in

    engine::Event<View::Control::ButtonType> ButtonPressed;

    static float ButtonTransitionTime();
    static engine::EaseKind ButtonEase();

    // The press animation: in by ButtonDistance, then back to `pos` and the other look.
    void Move();
    void MoveBack(engine::Vector3 pos);

    // The same as a pointer press on the collider (scripts and tests).
    void Press() { OnPointerDown(); }

    // Whether a press now would be taken: the button is drawn, faces the camera and lies in its
    // view (the press animation aside).
    bool TakesPresses() const;

protected:
    void Awake() override;
    void Start() override;
    void OnPointerDown() override;

private:
    void SwitchShape(engine::GameObject* to);
    void Shade(bool pressed);

    engine::Vector3 _restScale{1.0f};
    // The colours of the button's materials at rest, while it is pressed in.
    std::vector<std::pair<std::shared_ptr<engine::Material>, engine::Color>> _shaded;
};

} // namespace View::Control
