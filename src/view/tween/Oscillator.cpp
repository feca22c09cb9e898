/*
 * Starts one endless back-and-forth tween when the component starts; the far point is fixed from
 * the local position held at that moment.
 */
#include "view/tween/Oscillator.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/tween/TweenRules.h"

namespace View::Tween
{

void Oscillator::Start()
{
    Rules::TweenSetup setup;
    setup.Ease = MoveEase;
    setup.RoundTrips = -1;
    Rules::MoveLocal(Tweens(), GetGameObject(), GetTransform().LocalPosition() + MoveDirection, MoveTime,
                     setup);
}

} // namespace View::Tween
