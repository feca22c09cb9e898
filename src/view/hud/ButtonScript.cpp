/*
 * A press runs as a chain of two tweens. OnPointerDown raises ButtonPressed and calls Move; when
 * the way in ends, MoveBack starts and the look is swapped, and when the way back ends the colours
 * are restored. _restScale and _shaded carry the rest state from the first half to the second, so
 * Move has to run before MoveBack. Start picks the first look, and TakesPresses decides from what
 * the camera shows whether a pointer press counts.
 */
#include "view/hud/ButtonScript.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "infra/tools/MyTools.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

float ButtonScript::ButtonTransitionTime()
{
    return GameDef::Get().ButtonTransitionTime;
}

engine::EaseKind ButtonScript::ButtonEase()
{
    return GameDef::Get().ButtonEase;
}

void ButtonScript::Awake()
{
    CurrentShape = ButtonShapePrimary;
}

void ButtonScript::Start()
{
    // When SecondaryWhen is set, prefsKey is never read: an answer of false leaves the primary
    // shape that Awake made current.
    if (SecondaryWhen)
    {
        if (SecondaryWhen())
            if (engine::GameObject* look = ButtonShapeSecondary.Get()) SwitchShape(look);
        return;
    }
    if (prefsKey.empty()) return;
    engine::Application* app = engine::Application::TryCurrent();
    if (!app || !app->Prefs().HasKey(prefsKey)) return;
    engine::GameObject* look =
        app->Prefs().GetInt(prefsKey) != 0 ? ButtonShapeSecondary.Get() : ButtonShapePrimary.Get();
    if (look) SwitchShape(look);
}

bool ButtonScript::TakesPresses() const
{
    // Hidden: nothing of it is drawn.
    bool drawn = false;
    for (const engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>())
        drawn = drawn || renderer->Enabled();
    if (!drawn) return false;
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    // With no main camera there is nothing to test facing or position against, so being drawn is
    // enough.
    if (!camera) return true;
    // Turned away: its face (local -z, where the icon is) looks away from the camera.
    const engine::Vector3 face = GetTransform().TransformDirection(-engine::Vectors::Forward);
    // Opposite directions give -1 and pass; a button seen exactly edge-on gives 0 and is refused.
    if (glm::dot(face, camera->GetTransform().Forward()) >= 0.0f) return false;
    // Slid away: its centre lies outside the camera's view.
    const engine::Vector3 v = camera->WorldToViewportPoint(GetTransform().Position());
    return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void ButtonScript::SwitchShape(engine::GameObject* to)
{
    // Hiding comes first, so a switch to the shape already current, as Start makes for a stored 0,
    // still ends with it active.
    if (engine::GameObject* current = CurrentShape.Get()) current->SetActive(false);
    CurrentShape = to;
    if (to) to->SetActive(true);
}

void ButtonScript::OnPointerDown()
{
    if (Tweens().IsTweening(GetGameObject()) || !TakesPresses()) return;
    // Listeners run before Move, while the button is still at rest with its old look.
    MyTools::Notify(ButtonPressed, ButtonType);
    Move();
}

void ButtonScript::Shade(bool pressed)
{
    if (!pressed)
    {
        for (auto& [material, color] : _shaded)
            material->SetColor(color);
        _shaded.clear();
        return;
    }
    // Darkening twice would store the dark colours as the rest colours.
    if (!_shaded.empty()) return;
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
        if (const std::shared_ptr<engine::Material>& material = renderer->GetMaterial())
        {
            // The rest colour is read before the darker one is set. At a factor of 0.78 a channel
            // of 0.5 becomes 0.39; alpha is kept.
            const engine::Color c = material->GetColor();
            _shaded.emplace_back(material, c);
            material->SetColor(
                engine::Color{c.r * PressedShade, c.g * PressedShade, c.b * PressedShade, c.a});
        }
}

void ButtonScript::Move()
{
    const engine::Vector3 p = GetTransform().LocalPosition();
    // The tween may outlive the button, so the callback holds a handle and checks it instead of
    // capturing `this`.
    engine::Handle<ButtonScript> self(this);
    // This is the rest size only if no tween is running, which OnPointerDown checks and Move does
    // not.
    _restScale = GetTransform().LocalScale();
    Shade(true);
    Tweens().Scale(GetGameObject(), _restScale * PressedScale, ButtonTransitionTime()).SetEase(ButtonEase());
    Tweens()
        .MoveLocalZ(GetGameObject(), p.z + ButtonDistance, ButtonTransitionTime())
        .SetEase(ButtonEase())
        .SetOnComplete(
            [self, p]
            {
                ButtonScript* button = self.Get();
                if (!button) return;
                button->MoveBack(p);
                // Only a button with two looks switches; one without stays as it is.
                if (button->CurrentShape)
                {
                    const bool wasPrimary = button->CurrentShape == button->ButtonShapePrimary;
                    engine::GameObject* other =
                        wasPrimary ? button->ButtonShapeSecondary.Get() : button->ButtonShapePrimary.Get();
                    if (other) button->SwitchShape(other);
                }
            });
}

void ButtonScript::MoveBack(engine::Vector3 pos)
{
    Tweens().Scale(GetGameObject(), _restScale, ButtonTransitionTime()).SetEase(ButtonEase());
    engine::Handle<ButtonScript> self(this);
    Tweens()
        .MoveLocalZ(GetGameObject(), pos.z, ButtonTransitionTime())
        .SetEase(ButtonEase())
        .SetOnComplete(
            [self]
            {
                // The colours return in one step at the end, not gradually with the scale.
                if (ButtonScript* button = self.Get()) button->Shade(false);
            });
}

} // namespace View::Control
