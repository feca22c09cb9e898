/*
 * Starts one endless local-space tween whose end point is computed when Start runs, so changing
 * MoveDirection afterwards does not redirect it.
 */
#include "view/board/Oscillator.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/tuning/TweenRules.h"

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
