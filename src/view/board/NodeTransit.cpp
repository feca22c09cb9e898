/*
 * Moves a node view and its body by starting tweens; nothing here waits for them, and results are
 * reported through callbacks. Awake finds the body, Init must follow once the checkmark exists,
 * and after that the waves and turns may run. The waves move the node object itself while turns
 * and pushes act on the body below it, so the two kinds can overlap. WaveIn leaves the ids of its
 * colour tweens behind for WaveOut to stop. Body, checkmark and sound relay are held as handles
 * and tested at each use.
 */
#include "view/board/NodeTransit.h"

#include <utility>

#include "core/data/DirectionExtensions.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "view/board/Colorizer.h"
#include "view/board/GameBoardAudio.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace View::Tween
{

using Control::GameDef;
using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Items::Colorizer;

namespace
{

// Covers the fields the motions here share; callers add OnStart and OnComplete to the result where
// they need them.
Rules::TweenSetup Setup(engine::EaseKind ease, float delay = 0.0f, int roundTrips = 0)
{
    Rules::TweenSetup setup;
    setup.Ease = ease;
    setup.Delay = delay;
    setup.RoundTrips = roundTrips;
    return setup;
}

} // namespace

// Like the getters below, this reads the record at each call, so a changed value counts from the
// next motion on. The waves read the same fields directly.
float NodeTransit::NodeRotateTime() const
{
    return GameDef::Get().NodeRotateTime;
}
float NodeTransit::WaveInTravel() const
{
    return GameDef::Get().WaveInTravel;
}
float NodeTransit::WaveInAudioDelay() const
{
    return GameDef::Get().WaveInAudioDelay;
}
float NodeTransit::WaveInMoveDelayStart() const
{
    return GameDef::Get().WaveInMoveDelayStart;
}
float NodeTransit::WaveInMoveDelayOffsetScale() const
{
    return GameDef::Get().WaveInMoveDelayOffsetScale;
}
float NodeTransit::WaveInTime() const
{
    return GameDef::Get().WaveInTime;
}
engine::EaseKind NodeTransit::WaveInMoveEase() const
{
    return GameDef::Get().WaveInMoveEase;
}
engine::EaseKind NodeTransit::WaveInColorEase() const
{
    return GameDef::Get().WaveInColorEase;
}
float NodeTransit::WaveOutTravel() const
{
    return GameDef::Get().WaveOutTravel;
}
float NodeTransit::WaveOutAudioDelay() const
{
    return GameDef::Get().WaveOutAudioDelay;
}
float NodeTransit::WaveOutMoveDelayStart() const
{
    return GameDef::Get().WaveOutMoveDelayStart;
}
float NodeTransit::WaveOutMoveDelayOffsetScale() const
{
    return GameDef::Get().WaveOutMoveDelayOffsetScale;
}
float NodeTransit::WaveOutTime() const
{
    return GameDef::Get().WaveOutTime;
}
engine::EaseKind NodeTransit::WaveOutMoveEase() const
{
    return GameDef::Get().WaveOutMoveEase;
}
engine::EaseKind NodeTransit::WaveOutColorEase() const
{
    return GameDef::Get().WaveOutColorEase;
}

// delayScale stretches the base delay but not the spread. With offsetScale 0.5, item 3 of 6, start
// 0.2 and delayScale 2 the result is 0.25 + 0.4 = 0.65. The test on maxDelay avoids a division by
// zero.
float NodeTransit::WaveDelay(float offsetScale, int delay, int maxDelay, float start, float delayScale)
{
    // A wave of no items (or a lone one) has no spread.
    const float spread =
        maxDelay > 0 ? offsetScale * static_cast<float>(delay) / static_cast<float>(maxDelay) : 0.0f;
    return spread + start * delayScale;
}

// Without a colouriser the body stays empty: turns then just report completion, and pushes do
// nothing.
void NodeTransit::Awake()
{
    if (Colorizer* body = GetComponentInChildren<Colorizer>()) _rotor = &body->GetGameObject();
}

void NodeTransit::Init()
{
    _gameAudio = GetComponentInParent<Control::GameBoardAudio>();
    // Cleared first, so that a repeated Init on a body without children does not keep the old
    // checkmark.
    _checkmark = nullptr;
    if (engine::GameObject* rotor = Rotor(); rotor && !rotor->GetTransform().Children().empty())
        _checkmark = &rotor->GetTransform().Children().front()->GetGameObject();
}

engine::GameObject* NodeTransit::Rotor() const
{
    return _rotor.Get();
}
engine::GameObject* NodeTransit::Checkmark() const
{
    return _checkmark.Get();
}
// The checkmark is not looked up again here; it stays that of the former body until Init runs.
void NodeTransit::SetRotor(engine::GameObject* rotor)
{
    _rotor = rotor;
}

// The position at the time of the call is taken as home, so the node must already stand in its
// place. The jump away happens at once, before the delay, and the move tween brings it back.
void NodeTransit::WaveIn(int delay, int maxDelay, std::function<void()> onComplete, float animationSpeed,
                         float delayScale)
{
    if (!onComplete) onComplete = [] {};
    engine::GameObject& node = GetGameObject();
    engine::Transform& tr = node.GetTransform();
    const GameDef& def = GameDef::Get();

    // With reduced motion the node does not fly in: it fades in where it stands.
    const engine::Vector3 home = tr.LocalPosition();
    const float travel = def.ReducedMotion ? 0.0f : def.WaveInTravel;
    // The offset follows the node's own z axis, turned into the parent's space. With reduced
    // motion it is zero, yet the move tween still runs from home to home, because it carries the
    // start sound, the checkmark and onComplete.
    tr.SetLocalPosition(home + tr.LocalRotation() * engine::Vector3(0.0f, 0.0f, travel));

    // Every part of the node transparent at once; each remembers its alpha to return to.
    std::vector<Colorizer*> colorizers = GetComponentsInChildren<Colorizer>(true);
    for (Colorizer* colorizer : colorizers)
        colorizer->Fade(0.0f, 0.0f, colorizer->Ease(), nullptr);

    // The colours use this same delay, so they start to return together with the move.
    const float moveDelay = def.MotionDelay(
        WaveDelay(def.WaveInMoveDelayOffsetScale, delay, maxDelay, def.WaveInMoveDelayStart, delayScale));
    // animationSpeed multiplies the time: 2 makes the move take twice as long, not half.
    const float moveTime = def.MotionTime(def.WaveInTime * animationSpeed);

    Rules::TweenSetup move = Setup(def.WaveInMoveEase, moveDelay);
    move.OnComplete = std::move(onComplete);
    // Runs after the delay, so the record and the handles are read then and not captured now; a
    // relay or checkmark that has gone by that time is skipped.
    move.OnStart = [this, moveTime]
    {
        const GameDef& d = GameDef::Get();
        if (Control::GameBoardAudio* audio = _gameAudio.Get())
            audio->Play(Control::GameClip::NodeEnter, d.WaveInAudioDelay, 1.0f, 0.0f);
        if (engine::GameObject* checkmark = Checkmark())
        {
            // Activated before its move, since WaveOut leaves it inactive. It rises to z = -0.5 in
            // half the node's travelling time.
            checkmark->SetActive(true);
            Rules::MoveLocal(Tweens(), *checkmark, engine::Vector3(0.0f, 0.0f, -0.5f), moveTime * 0.5f,
                             Setup(engine::EaseKind::InOutSine));
        }
    };
    Rules::MoveLocal(Tweens(), node, home, moveTime, std::move(move));

    // The colours come back over the unscaled wave-in time.
    _waveInColors.clear();
    for (Colorizer* colorizer : colorizers)
    {
        // An id of 0 means there is no tween to remember; the others are kept for WaveOut.
        if (const int id =
                colorizer->Previous(def.MotionTime(def.WaveInTime), moveDelay, def.WaveInColorEase))
            _waveInColors.push_back(id);
    }
}

// Starts from wherever the node stands, which need not be home if a wave-in was cut short. It
// cancels first and reads the position afterwards.
void NodeTransit::WaveOut(int delay, int maxDelay, float animationSpeed, float delayScale,
                          std::function<void()> onComplete, bool playSound)
{
    if (!onComplete) onComplete = [] {};
    engine::GameObject& node = GetGameObject();
    const GameDef& def = GameDef::Get();

    // A wave-out that catches the node still waving in: the wave-in's move would pull it back
    // and its returning colours brighten it again. (The body's own turns, a winning spin among
    // them, go on.)
    Tweens().Cancel(node);
    for (int id : _waveInColors)
        Tweens().Cancel(id);
    // Dropped after use, so that a second wave-out does not cancel by ids that are no longer its
    // own.
    _waveInColors.clear();

    const float moveDelay = def.MotionDelay(
        WaveDelay(def.WaveOutMoveDelayOffsetScale, delay, maxDelay, def.WaveOutMoveDelayStart, delayScale));
    const float moveTime = def.MotionTime(def.WaveOutTime * animationSpeed);
    const float travel = def.ReducedMotion ? 0.0f : def.WaveOutTravel;
    // Relative to the current place: a node caught at z = 4 with a travel of 10 goes to 14. With
    // reduced motion the target is the current place, and the tween remains to time the callbacks.
    const engine::Vector3 away = node.GetTransform().LocalPosition() + engine::Vector3(0.0f, 0.0f, travel);

    Rules::TweenSetup move = Setup(def.WaveOutMoveEase, moveDelay);
    move.OnComplete = std::move(onComplete);
    move.OnStart = [this, moveTime, playSound]
    {
        const GameDef& d = GameDef::Get();
        if (playSound)
        {
            if (Control::GameBoardAudio* audio = _gameAudio.Get())
                audio->Play(Control::GameClip::NodeLeave, d.WaveOutAudioDelay, 1.0f, 0.0f);
        }
        if (engine::GameObject* checkmark = Checkmark())
        {
            Rules::TweenSetup back = Setup(engine::EaseKind::InOutSine);
            // Holds a handle instead of the pointer, because the checkmark may be destroyed before
            // its move ends. It is hidden on arrival, not at the start, so that it is seen sinking
            // back into the body.
            back.OnComplete = [mark = engine::Handle<engine::GameObject>(checkmark)]
            {
                if (engine::GameObject* m = mark.Get()) m->SetActive(false);
            };
            Rules::MoveLocal(Tweens(), *checkmark, engine::Vector3(0.0f), moveTime, std::move(back));
        }
    };
    Rules::MoveLocal(Tweens(), node, away, moveTime, std::move(move));

    // The fade takes the unscaled time, so with an animationSpeed other than 1 it ends before or
    // after the move.
    for (Colorizer* colorizer : GetComponentsInChildren<Colorizer>(true))
        colorizer->Fade(def.MotionTime(def.WaveOutTime), moveDelay, def.WaveOutColorEase, nullptr);
}

// Shared by the turns. The board axis is converted with the inverse of the body's present
// rotation, so the turn looks the same on the board however often the body has turned: after a
// quarter turn about z, the board's x axis is the body's -y.
void NodeTransit::TurnBody(Direction axisDir, float degrees, float time, engine::EaseKind ease,
                           int roundTrips, std::function<void()> onComplete)
{
    engine::GameObject* rotor = Rotor();
    if (!rotor)
    {
        // Reported at once, so that a caller waiting for the end of the turn does not wait
        // forever.
        if (onComplete) onComplete();
        return;
    }
    // The board's axis, in the body's own frame.
    const engine::Vector3 axis =
        glm::inverse(rotor->GetTransform().LocalRotation()) * DirectionExtensions::Axis(axisDir);
    Rules::TweenSetup setup = Setup(ease, 0.0f, roundTrips);
    setup.OnComplete = std::move(onComplete);
    Rules::RotateAround(Tweens(), *rotor, axis, degrees, time, std::move(setup));
}

// Turn and push are two tweens on the body started together; onComplete belongs to the turn.
void NodeTransit::Rotate90(Direction dir, std::function<void()> onComplete)
{
    TurnBody(dir, 90.0f, NodeRotateTime(), engine::EaseKind::OutBack, 0, std::move(onComplete));
    SlightPush(dir);
}

void NodeTransit::Shake(Direction dir, std::function<void()> onComplete)
{
    TurnBody(dir, 30.0f, NodeRotateTime(), engine::EaseKind::Shake, 0, std::move(onComplete));
    SlightPush(dir);
}

// The tilt shrinks with the arc: length 3 gives 2.5 degrees. Zero or a negative length counts as
// 1, which gives the full 7.5 and avoids dividing by zero.
void NodeTransit::SlightRotate(Direction dir, int arcLength)
{
    const float length = arcLength > 0 ? static_cast<float>(arcLength) : 1.0f;
    TurnBody(dir, 7.5f / length, NodeRotateTime() * 0.5f, engine::EaseKind::InOutSine, 1, nullptr);
}

void NodeTransit::RotateFast(Direction dir)
{
    // Cancelled before TurnBody reads the rotation, so the axis is worked out from where the body
    // stopped and no older turn works against the spin. Its 900 degrees are two full turns and a
    // half, so the body ends half a turn from there.
    if (engine::GameObject* rotor = Rotor()) Tweens().Cancel(*rotor);
    // Reduced motion: one quarter turn at the pace of a move instead of two and a half turns.
    if (GameDef::Get().ReducedMotion)
        TurnBody(DirectionExtensions::Rotated(dir, 1), 90.0f, NodeRotateTime(), engine::EaseKind::InOutSine,
                 0, nullptr);
    else
        TurnBody(DirectionExtensions::Rotated(dir, 1), 900.0f, NodeRotateTime() * 3.0f,
                 engine::EaseKind::InOutSine, 0, nullptr);
}

// The target is an absolute local position, 0.05 from the parent's origin, so this relies on the
// body resting at that origin. PushDown instead adds to the present position.
void NodeTransit::SlightPush(Direction dir)
{
    engine::GameObject* rotor = Rotor();
    if (!rotor) return;
    Rules::MoveLocal(Tweens(), *rotor, DirectionExtensions::Vector(dir) * 0.05f, NodeRotateTime() * 0.5f,
                     Setup(engine::EaseKind::Spring, 0.0f, 1));
}

void NodeTransit::PushDown()
{
    engine::GameObject* rotor = Rotor();
    if (!rotor) return;
    const engine::Vector3 down = rotor->GetTransform().LocalPosition() + engine::Vector3(0.0f, 0.0f, 0.1f);
    // The press is timed for the end of a turn started at the same moment: with a NodeRotateTime
    // of 0.5 it begins after 0.32. The time has to be at least 0.18 for the delay not to be
    // negative.
    Rules::MoveLocal(Tweens(), *rotor, down, 0.08f,
                     Setup(engine::EaseKind::InOutSine, NodeRotateTime() - 0.18f, 1));
}

} // namespace View::Tween
