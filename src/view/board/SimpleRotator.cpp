#include "view/board/SimpleRotator.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/tuning/TweenRules.h"

namespace View::Tween
{

void SimpleRotator::Start()
{
    // The turn always eases in and out, whatever was chosen.
    Ease = engine::EaseKind::InOutSine;
    GetTransform().SetLocalEulerAngles(-StartRotation);
    Rules::TweenSetup setup;
    setup.Ease = Ease;
    setup.Delay = Delay;
    Rules::RotateLocal(Tweens(), GetGameObject(), EndRotation, Time, setup);
}

} // namespace View::Tween
