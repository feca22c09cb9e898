#pragma once
// A TweenSetup in one call, for the board views' own tweens (the designated-initialiser form
// would leave members unnamed, which the build's warnings refuse).

#include <functional>
#include <utility>

#include "engine/tween/EaseKind.h"
#include "view/tuning/TweenRules.h"

namespace View::Game
{

inline Tween::Rules::TweenSetup Setup(engine::EaseKind ease, float delay = 0.0f, int roundTrips = 0,
                                      std::function<void()> onComplete = {})
{
    Tween::Rules::TweenSetup setup;
    setup.Ease = ease;
    setup.Delay = delay;
    setup.RoundTrips = roundTrips;
    setup.OnComplete = std::move(onComplete);
    return setup;
}

} // namespace View::Game
