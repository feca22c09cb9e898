/*
 * Turns swipes and taps into text, sound, motion and records. Start registers two recognisers with
 * the application, and their callbacks lead to OnSwipe and OnTap; OnDestroy takes them out again,
 * because the callbacks hold a bare pointer to the controller. The label and the board belong to
 * the scene and are reached through handles that are tested before use.
 */
#include "DemoController.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace demo
{

using Core::Data::SwipeDirection;

DemoController::DemoController(engine::TextLabel* label, engine::GameObject* board)
    : _label(label), _board(board)
{
}

// The names reach the label, the log, the event log and the analytics, so renaming one changes the
// recorded data too. A value outside the eight directions gives "None".
std::string DemoController::DirectionName(SwipeDirection direction)
{
    switch (direction)
    {
    case SwipeDirection::Left:
        return "Left";
    case SwipeDirection::Right:
        return "Right";
    case SwipeDirection::Up:
        return "Up";
    case SwipeDirection::Down:
        return "Down";
    case SwipeDirection::UpLeft:
        return "UpLeft";
    case SwipeDirection::UpRight:
        return "UpRight";
    case SwipeDirection::DownLeft:
        return "DownLeft";
    case SwipeDirection::DownRight:
        return "DownRight";
    default:
        return "None";
    }
}

void DemoController::Start()
{
    engine::Application& app = engine::Application::Current();

    // The same settings as the game's board input: half a centimetre, one to ten fingers,
    // within a second. The swipe recogniser is registered first, so a touch that is both
    // (it cannot be with these settings) would be heard as a swipe first.
    _swipe = std::make_shared<engine::SwipeRecognizer>();
    _swipe->MinimumDistanceCm = 0.5f;
    _swipe->MinimumTouches = 1;
    _swipe->MaximumTouches = 10;
    _swipe->TimeLimit = 1.0;
    _swipe->Swiped = [this](const engine::SwipeGesture& g) { OnSwipe(g); };
    _tap = std::make_shared<engine::TapRecognizer>();
    _tap->Tapped = [this](const engine::TapGesture& g) { OnTap(g); };
    app.Gestures().Register(_swipe);
    app.Gestures().Register(_tap);

    // Read before any swipe is counted, because OnSwipe writes the whole count back: with 7
    // stored, the next swipe stores 8, where a count begun at 0 would overwrite it with 1.
    _swipes = app.Prefs().GetInt("demo.swipes", 0);
    // Starts silent, so that the tween below decides when it is heard.
    _music = app.Audio().PlayClip(app.GetResources().LoadClip("Audio/Ambient02"), 0.0f, 0.0, true, 32.0);
    // Fade the music in over three seconds, as the game does.
    Tweens()
        .Value(&GetGameObject(), 0.0f, 0.2f, 3.0f,
               [music = _music](float v)
               {
                   // The tween shares ownership of the source, so it stays valid here even if the
                   // controller goes first. The test covers a clip that gave no source.
                   if (music) music->SetVolume(v);
               })
        .SetEase(engine::EaseKind::InOutSine);
}

void DemoController::Update()
{
    engine::Application& app = engine::Application::Current();
    if (app.GetInput().GetKeyDown(engine::BackKey))
    {
        engine::Log::Info("Demo: back key, quitting");
        app.Quit();
    }
}

void DemoController::OnDestroy()
{
    // The application can be gone by teardown, so it is asked for with TryCurrent. The recognisers
    // are null if Start never ran.
    if (engine::Application* app = engine::Application::TryCurrent())
    {
        if (_swipe) app->Gestures().Unregister(_swipe.get());
        if (_tap) app->Gestures().Unregister(_tap.get());
    }
    // The clip loops, so it would not end by itself.
    if (_music) _music->Stop();
}

void DemoController::OnSwipe(const engine::SwipeGesture& swipe)
{
    engine::Application& app = engine::Application::Current();
    const std::string name = DirectionName(swipe.Direction);
    // Counted first, so that the preference and the analytics event below both include this swipe.
    ++_swipes;
    if (_label) _label->Text = "Swipe " + name;
    engine::Log::Info("Demo: swipe " + name);
    app.Events().Write("gesture", {{"kind", "swipe"},
                                   {"direction", name},
                                   {"start", {swipe.StartPoint.x, swipe.StartPoint.y}},
                                   {"end", {swipe.EndPoint.x, swipe.EndPoint.y}},
                                   {"touches", swipe.TouchCount}});
    app.Audio().PlayClip(app.GetResources().LoadClip("Audio/MovePullHigh"), 0.3f, 0.0, false, 0.0);
    app.Prefs().SetInt("demo.swipes", _swipes);
    app.GetAnalytics().CustomEvent("demo.swipe",
                                   {{"direction", name}, {"count", static_cast<std::int64_t>(_swipes)}});

    // Nudge the boxes the way the finger went, and back.
    if (engine::GameObject* board = _board.Get(); board && !Tweens().IsTweening(*board))
    {
        // Only the direction counts: a swipe of (30, 40) has length 50 and becomes (0.6, 0.8),
        // which moves the board by (0.18, 0.24). A zero length is not divided by, and the board
        // then stays in place.
        engine::Vector2 d = swipe.EndPoint - swipe.StartPoint;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > 0.0f) d /= length;
        // This is the resting position because the IsTweening test turns away a swipe that comes
        // during a nudge. Without it the way back would end at a shifted spot and the board would
        // drift.
        const engine::Vector3 at = board->GetTransform().LocalPosition();
        Tweens()
            .MoveLocal(*board, at + engine::Vector3(d.x, d.y, 0.0f) * 0.3f, 0.12f)
            .SetEase(engine::EaseKind::OutSine)
            .SetLoopPingPong(1);
    }
}

void DemoController::OnTap(const engine::TapGesture& tap)
{
    engine::Application& app = engine::Application::Current();
    // Unlike swipes, taps are neither stored in the preferences nor sent to the analytics.
    ++_taps;
    if (_label) _label->Text = "Tap";
    engine::Log::Info("Demo: tap");
    app.Events().Write("gesture", {{"kind", "tap"}, {"position", {tap.Position.x, tap.Position.y}}});
    app.Audio().PlayClip(app.GetResources().LoadClip("Audio/MenuSelect"), 0.3f, 0.0, false, 0.0);
}

} // namespace demo
