/*
 * Moves one lattice item in from an offset or out to one, staggered by its place in the wave.
 * Distances, times and eases are read from GameDef at each call, so a changed setting applies from
 * the next wave on. Both directions compute a delay from the item's share of the wave plus a
 * scaled start delay, then hand a single local move to the tween rules.
 */
#include "view/board/GridTransit.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace View::Tween
{

using Control::GameDef;

namespace
{

// A wave's spread: item `delay` of `maxDelay`, nothing for an empty wave.
float Spread(float offsetScale, float delay, float maxDelay)
{
    // With a scale of 0.4, item 2 of 8 waits 0.1 and item 8 the full 0.4; the guard avoids
    // dividing by zero when maxDelay is 0.
    return maxDelay > 0.0f ? offsetScale * delay / maxDelay : 0.0f;
}

} // namespace

float GridTransit::WaveInTravel() const
{
    return GameDef::Get().WaveInTravel / 1.5f;
}
float GridTransit::WaveInMoveDelayOffsetScale() const
{
    return GameDef::Get().WaveInMoveDelayOffsetScale;
}
float GridTransit::WaveInTime() const
{
    return GameDef::Get().WaveInTime;
}
float GridTransit::WaveOutTravel() const
{
    return GameDef::Get().WaveOutTravel / 1.5f;
}
float GridTransit::WaveOutMoveDelayOffsetScale() const
{
    return GameDef::Get().WaveOutMoveDelayOffsetScale;
}
float GridTransit::WaveOutTime() const
{
    return GameDef::Get().WaveOutTime;
}
engine::EaseKind GridTransit::WaveInMoveEase() const
{
    return GameDef::Get().WaveInMoveEase;
}
engine::EaseKind GridTransit::WaveInColorEase() const
{
    return GameDef::Get().WaveInColorEase;
}
engine::EaseKind GridTransit::WaveOutMoveEase() const
{
    return GameDef::Get().WaveOutMoveEase;
}
engine::EaseKind GridTransit::WaveOutColorEase() const
{
    return GameDef::Get().WaveOutColorEase;
}

int GridTransit::WaveIn(float delay, float maxDelay, engine::Vector3 dir, engine::EaseKind ease,
                        float animationSpeed, float delayScale)
{
    engine::Transform& tr = GetTransform();
    // The current position is taken as home, so the item must be resting in its place when this is
    // called; during a move, the point reached would become the new home.
    const engine::Vector3 home = tr.LocalPosition();
    // WaveInTravel is already the nodes' travel / 1.5, so this is a third of it.
    // With reduced motion the lattice does not fly in; it only fades (LatticeView), quicker.
    const GameDef& def = GameDef::Get();
    // A GameDef travel of 3 gives WaveInTravel() 2 and a jump of 1.
    const float travel = def.ReducedMotion ? 0.0f : WaveInTravel() * 0.5f;
    // The jump happens at once, before the delay runs, so the item waits at its offset until its
    // turn; dir is turned by the item's own rotation.
    tr.SetLocalPosition(home + tr.LocalRotation() * (dir * travel));
    Rules::TweenSetup setup;
    setup.Ease = ease;
    setup.Delay = def.MotionDelay(Spread(WaveInMoveDelayOffsetScale(), delay, maxDelay) +
                                  delayScale * WaveInMoveDelayStart());
    return Rules::MoveLocal(Tweens(), GetGameObject(), home, def.MotionTime(WaveInTime() * animationSpeed),
                            setup);
}

int GridTransit::WaveOut(float delay, float maxDelay, engine::Vector3 dir, engine::EaseKind ease,
                         float animationSpeed, float delayScale)
{
    Rules::TweenSetup setup;
    setup.Ease = ease;
    const GameDef& def = GameDef::Get();
    setup.Delay = def.MotionDelay(Spread(WaveOutMoveDelayOffsetScale(), delay, maxDelay) +
                                  delayScale * WaveOutMoveDelayStart());
    const float travel = def.ReducedMotion ? 0.0f : WaveOutTravel();
    // The item stays at this displaced position afterwards, so it has to be put back before
    // another WaveIn reads its home.
    const engine::Vector3 away = GetTransform().LocalPosition() + dir * travel;
    return Rules::MoveLocal(Tweens(), GetGameObject(), away, def.MotionTime(WaveOutTime() * animationSpeed),
                            setup);
}

} // namespace View::Tween
