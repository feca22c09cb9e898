/*
 * Turns the button holder with tweens and hands the press colliders over between its two faces. A
 * turn switches off the face being left at once and switches on the other in its completion
 * callback. _currentRotation is written only in those callbacks, so it holds the last finished
 * angle, 0 or 180, and the next turn's amount is worked out from it.
 */
#include "view/hud/MenuRotator.h"

#include "engine/render/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/hud/ButtonScript.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

namespace
{
void SetColliderEnabled(const engine::Handle<engine::GameObject>& button, bool enabled)
{
    // A missing button or one without a box collider is passed over, so a holder with one face
    // still turns.
    if (engine::GameObject* obj = button.Get())
        if (auto* collider = obj->GetComponent<engine::BoxCollider>()) collider->SetEnabled(enabled);
}
} // namespace

void MenuRotator::Awake()
{
    if (ButtonScript* top = TopButton.Get()) _topButton = &top->GetGameObject();
    if (ButtonScript* bottom = BottomButton.Get()) _bottomButton = &bottom->GetGameObject();
}

void MenuRotator::Start()
{
    SetColliderEnabled(_bottomButton, false);
}

void MenuRotator::ShowSettingsButtons()
{
    SetColliderEnabled(_topButton, false);
    engine::Handle<MenuRotator> self(this);
    // From angle 0 the turn is 180 - 0 = 180 degrees; with the bottom face already up it is 180 -
    // 180 = 0.
    _rotationId = Tweens()
                      .RotateAround(GetGameObject(), engine::Vectors::Right, 180.0f - _currentRotation,
                                    GameDef::Get().MotionTime(TurnTime))
                      .SetDelay(GameDef::Get().MotionDelay(TurnDelay))
                      .SetEase(engine::EaseKind::InOutBack)
                      .SetOnComplete(
                          [self]
                          {
                              if (MenuRotator* rotator = self.Get())
                              {
                                  SetColliderEnabled(rotator->_bottomButton, true);
                                  rotator->_currentRotation = 180.0f;
                              }
                          })
                      .Id();
}

void MenuRotator::ShowLevelButtons()
{
    SetColliderEnabled(_bottomButton, false);
    engine::Handle<MenuRotator> self(this);
    // From 180 this adds 180 more, which ends at 360, the same pose as 0. From 0, as in the first
    // call from NavigationScript::Start, the amount is 0 and the holder stays as it is.
    _rotationId = Tweens()
                      .RotateAround(GetGameObject(), engine::Vectors::Right, _currentRotation,
                                    GameDef::Get().MotionTime(TurnTime))
                      .SetDelay(GameDef::Get().MotionDelay(TurnDelay))
                      .SetEase(engine::EaseKind::InOutBack)
                      .SetOnComplete(
                          [self]
                          {
                              if (MenuRotator* rotator = self.Get())
                              {
                                  SetColliderEnabled(rotator->_topButton, true);
                                  rotator->_currentRotation = 0.0f;
                              }
                          })
                      .Id();
}

bool MenuRotator::IsTweening() const
{
    // An id of 0 means no turn has been started yet.
    return _rotationId != 0 && Tweens().IsTweening(_rotationId);
}

} // namespace View::Control
