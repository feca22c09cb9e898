#include "view/hud/ButtonScript.h"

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
    if (prefsKey.empty()) return;
    engine::Application* app = engine::Application::TryCurrent();
    if (!app || !app->Prefs().HasKey(prefsKey)) return;
    SwitchShape(app->Prefs().GetInt(prefsKey) != 0 ? ButtonShapeSecondary.Get() : ButtonShapePrimary.Get());
}

void ButtonScript::SwitchShape(engine::GameObject* to)
{
    if (engine::GameObject* current = CurrentShape.Get()) current->SetActive(false);
    CurrentShape = to;
    if (to) to->SetActive(true);
}

void ButtonScript::OnPointerDown()
{
    if (Tweens().IsTweening(GetGameObject())) return;
    MyTools::Notify(ButtonPressed, ButtonType);
    Move();
}

void ButtonScript::Move()
{
    const engine::Vector3 p = GetTransform().LocalPosition();
    engine::Handle<ButtonScript> self(this);
    Tweens()
        .MoveLocalZ(GetGameObject(), p.z + ButtonDistance, ButtonTransitionTime())
        .SetEase(ButtonEase())
        .SetOnComplete(
            [self, p]
            {
                ButtonScript* button = self.Get();
                if (!button) return;
                button->MoveBack(p);
                if (button->CurrentShape)
                {
                    const bool wasPrimary = button->CurrentShape == button->ButtonShapePrimary;
                    button->SwitchShape(wasPrimary ? button->ButtonShapeSecondary.Get()
                                                   : button->ButtonShapePrimary.Get());
                }
            });
}

void ButtonScript::MoveBack(engine::Vector3 pos)
{
    Tweens().MoveLocalZ(GetGameObject(), pos.z, ButtonTransitionTime()).SetEase(ButtonEase());
}

} // namespace View::Control
