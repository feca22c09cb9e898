// Gesture recognition from plain pointer sequences: swipes, taps and pans as the board input
// and the level list use them, and the registry's order of delivery.

#include "engine/input/GestureRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Core::Data::SwipeDirection;
using engine::PointerEvent;
using engine::PointerPhase;

// 254 dpi: exactly 100 pixels per centimetre, so distances read easily.
constexpr float Dpi = 254.0f;

engine::Screen TestScreen()
{
    engine::Screen s;
    s.Width = 1000;
    s.Height = 2000;
    s.Dpi = Dpi;
    return s;
}

PointerEvent Ev(int id, PointerPhase phase, float x, float y, double t)
{
    PointerEvent e;
    e.Id = id;
    e.Phase = phase;
    e.Position = {x, y};
    e.Time = t;
    return e;
}

// A straight drag of one finger from (x0, y0) by (dx, dy) pixels over `seconds`, in 10 moves.
std::vector<PointerEvent> Drag(float x0, float y0, float dx, float dy, double seconds, int id = 1,
                               double t0 = 0.0)
{
    std::vector<PointerEvent> events{Ev(id, PointerPhase::Down, x0, y0, t0)};
    for (int i = 1; i <= 10; ++i)
        events.push_back(Ev(id, PointerPhase::Move, x0 + dx * static_cast<float>(i) / 10.0f,
                            y0 + dy * static_cast<float>(i) / 10.0f, t0 + seconds * i / 10.0));
    events.push_back(Ev(id, PointerPhase::Up, x0 + dx, y0 + dy, t0 + seconds));
    return events;
}

struct Heard
{
    std::vector<engine::SwipeGesture> Swipes;
    std::vector<engine::TapGesture> Taps;
    std::vector<engine::PanGesture> Pans;
    std::vector<std::string> Order;
};

// The board's recognisers: swipe of 0.5 cm, 1 to 10 touches, 1 second; a default tap.
struct BoardRecognisers
{
    engine::GestureRegistry Registry;
    std::shared_ptr<engine::SwipeRecognizer> Swipe = std::make_shared<engine::SwipeRecognizer>();
    std::shared_ptr<engine::TapRecognizer> Tap = std::make_shared<engine::TapRecognizer>();
    Heard Got;

    explicit BoardRecognisers(int maxTouches = 10)
    {
        Swipe->MinimumDistanceCm = 0.5f;
        Swipe->MinimumTouches = 1;
        Swipe->MaximumTouches = maxTouches;
        Swipe->TimeLimit = 1.0;
        Swipe->Swiped = [this](const engine::SwipeGesture& g)
        {
            Got.Swipes.push_back(g);
            Got.Order.push_back("swipe");
        };
        Tap->Tapped = [this](const engine::TapGesture& g)
        {
            Got.Taps.push_back(g);
            Got.Order.push_back("tap");
        };
        Registry.Register(Swipe);
        Registry.Register(Tap);
    }

    void Feed(const std::vector<PointerEvent>& events) { Registry.Process(events, TestScreen()); }
};

struct SwipeCase
{
    const char* Name;
    std::vector<PointerEvent> Events;
    int MaxTouches;
    SwipeDirection Expected; // None: no swipe
    bool ExpectTap;
};

std::vector<PointerEvent> TwoFingers(float dx, float dy)
{
    // Both fingers go down, travel together and lift; the first finger's path is the swipe's.
    std::vector<PointerEvent> e{Ev(1, PointerPhase::Down, 100, 100, 0.0),
                                Ev(2, PointerPhase::Down, 160, 100, 0.02)};
    for (int i = 1; i <= 5; ++i)
    {
        const float f = static_cast<float>(i) / 5.0f;
        e.push_back(Ev(1, PointerPhase::Move, 100 + dx * f, 100 + dy * f, 0.04 * i));
        e.push_back(Ev(2, PointerPhase::Move, 160 + dx * f, 100 + dy * f, 0.04 * i));
    }
    e.push_back(Ev(2, PointerPhase::Up, 160 + dx, 100 + dy, 0.22));
    e.push_back(Ev(1, PointerPhase::Up, 100 + dx, 100 + dy, 0.24));
    return e;
}

TEST(Gestures, SwipesFromPointerSequences)
{
    const std::vector<SwipeCase> cases = {
        {"long drag right", Drag(100, 100, 300, 0, 0.2), 10, SwipeDirection::Right, false},
        {"long drag left", Drag(500, 100, -300, 10, 0.2), 10, SwipeDirection::Left, false},
        {"drag up (y grows upwards)", Drag(100, 100, 0, 250, 0.3), 10, SwipeDirection::Up, false},
        {"drag down", Drag(100, 500, 5, -250, 0.3), 10, SwipeDirection::Down, false},
        {"just past half a centimetre", Drag(100, 100, 51, 0, 0.1), 10, SwipeDirection::Right, false},
        {"short drag: no swipe, too far for a tap", Drag(100, 100, 45, 0, 0.1), 10, SwipeDirection::None,
         false},
        {"diagonal", Drag(100, 100, 200, 200, 0.2), 10, SwipeDirection::UpRight, false},
        {"diagonal down-left", Drag(400, 400, -200, -210, 0.2), 10, SwipeDirection::DownLeft, false},
        {"25 degrees off the axis is still straight", Drag(100, 100, 300, 140, 0.2), 10,
         SwipeDirection::Right, false},
        {"slow drag past the time limit", Drag(100, 100, 300, 0, 1.5), 10, SwipeDirection::None, false},
        {"two fingers, up to ten allowed", TwoFingers(0, 200), 10, SwipeDirection::Up, false},
        {"two fingers, one allowed", TwoFingers(0, 200), 1, SwipeDirection::None, false},
        {"a tap", Drag(300, 300, 3, 2, 0.1), 10, SwipeDirection::None, true},
        {"a long press is no tap", Drag(300, 300, 3, 2, 0.8), 10, SwipeDirection::None, false},
    };
    for (const SwipeCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        BoardRecognisers board(c.MaxTouches);
        board.Feed(c.Events);
        if (c.Expected == SwipeDirection::None)
        {
            EXPECT_TRUE(board.Got.Swipes.empty());
        }
        else
        {
            ASSERT_EQ(board.Got.Swipes.size(), 1u);
            EXPECT_EQ(board.Got.Swipes[0].Direction, c.Expected);
        }
        EXPECT_EQ(board.Got.Taps.size(), c.ExpectTap ? 1u : 0u);
    }
}

TEST(Gestures, SwipeReportsStartEndTouchesAndDuration)
{
    BoardRecognisers board;
    board.Feed(TwoFingers(-300, 0));
    ASSERT_EQ(board.Got.Swipes.size(), 1u);
    const engine::SwipeGesture& g = board.Got.Swipes[0];
    EXPECT_EQ(g.Direction, SwipeDirection::Left);
    EXPECT_EQ(g.StartPoint, glm::vec2(100, 100));
    EXPECT_EQ(g.EndPoint, glm::vec2(-200, 100));
    EXPECT_EQ(g.TouchCount, 2);
    EXPECT_NEAR(g.Duration, 0.24, 1e-9);
    EXPECT_NEAR(g.DistanceCm, 3.0f, 1e-4f);
    EXPECT_EQ(board.Swipe->Last().EndPoint, g.EndPoint);
}

TEST(Gestures, DirectionSectorsAroundTheCircle)
{
    struct Case
    {
        float Degrees;
        SwipeDirection Expected;
    };
    const Case cases[] = {
        {0, SwipeDirection::Right},       {29, SwipeDirection::Right},   {31, SwipeDirection::UpRight},
        {45, SwipeDirection::UpRight},    {59, SwipeDirection::UpRight}, {61, SwipeDirection::Up},
        {135, SwipeDirection::UpLeft},    {180, SwipeDirection::Left},   {-179, SwipeDirection::Left},
        {-135, SwipeDirection::DownLeft}, {-90, SwipeDirection::Down},   {-45, SwipeDirection::DownRight},
    };
    for (const Case& c : cases)
    {
        const float r = c.Degrees * 3.14159265f / 180.0f;
        EXPECT_EQ(engine::SwipeRecognizer::DirectionOf({std::cos(r), std::sin(r)}, 30.0f), c.Expected)
            << c.Degrees;
    }
    EXPECT_EQ(engine::SwipeRecognizer::DirectionOf({0, 0}, 30.0f), SwipeDirection::None);
}

TEST(Gestures, DirectionFilterAndCancel)
{
    BoardRecognisers board;
    board.Swipe->Directions = SwipeDirection::Cardinal;
    board.Feed(Drag(100, 100, 200, 200, 0.2));
    EXPECT_TRUE(board.Got.Swipes.empty()) << "a diagonal is filtered out";

    auto cancelled = Drag(100, 100, 300, 0, 0.2);
    cancelled.back().Phase = PointerPhase::Cancel;
    board.Feed(cancelled);
    EXPECT_TRUE(board.Got.Swipes.empty());

    board.Feed(Drag(100, 100, 300, 0, 0.2));
    EXPECT_EQ(board.Got.Swipes.size(), 1u) << "a cancelled touch leaves the recogniser ready";
}

TEST(Gestures, TapNeedsOneFingerThatBarelyMoves)
{
    BoardRecognisers board;
    // A second finger during the press spoils the tap.
    board.Feed({Ev(1, PointerPhase::Down, 10, 10, 0), Ev(2, PointerPhase::Down, 200, 10, 0.05),
                Ev(2, PointerPhase::Up, 200, 10, 0.1), Ev(1, PointerPhase::Up, 10, 10, 0.12)});
    EXPECT_TRUE(board.Got.Taps.empty());
    // Wandering 0.4 cm away and back is no tap either.
    board.Feed({Ev(1, PointerPhase::Down, 10, 10, 1.0), Ev(1, PointerPhase::Move, 50, 10, 1.05),
                Ev(1, PointerPhase::Up, 12, 10, 1.1)});
    EXPECT_TRUE(board.Got.Taps.empty());
    // A clean one reports where the finger lifted.
    board.Feed({Ev(PointerEvent::MouseId, PointerPhase::Down, 40, 60, 2.0),
                Ev(PointerEvent::MouseId, PointerPhase::Up, 41, 61, 2.1)});
    ASSERT_EQ(board.Got.Taps.size(), 1u);
    EXPECT_EQ(board.Got.Taps[0].Position, glm::vec2(41, 61));
}

TEST(Gestures, PanReportsEachStepAndTheEnd)
{
    engine::GestureRegistry registry;
    auto pan = std::make_shared<engine::PanRecognizer>();
    pan->MinimumDistanceCm = 0.5f;
    std::vector<engine::PanGesture> got;
    pan->Panned = [&](const engine::PanGesture& g) { got.push_back(g); };
    registry.Register(pan);

    registry.Process(
        std::vector<PointerEvent>{
            Ev(1, PointerPhase::Down, 100, 100, 0), Ev(1, PointerPhase::Move, 100, 130, 0.1),
            Ev(1, PointerPhase::Move, 100, 160, 0.2), Ev(1, PointerPhase::Move, 100, 200, 0.3),
            Ev(1, PointerPhase::Move, 100, 190, 0.4), Ev(1, PointerPhase::Up, 100, 190, 0.5)},
        TestScreen());
    // Nothing until 0.5 cm (50 px) from the start; the first step carries all 60 px so far.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].Phase, engine::PanPhase::Moved);
    EXPECT_EQ(got[0].Delta, glm::vec2(0, 60));
    EXPECT_EQ(got[1].Delta, glm::vec2(0, 40));
    EXPECT_EQ(got[2].Delta, glm::vec2(0, -10));
    EXPECT_EQ(got[2].Translation, glm::vec2(0, 90));
    EXPECT_EQ(got[3].Phase, engine::PanPhase::Ended);
    EXPECT_EQ(got[3].Delta, glm::vec2(0, 0));
    EXPECT_EQ(got[3].LastStepDelta, glm::vec2(0, -10)) << "the end still tells the drag's last step";
    EXPECT_FALSE(pan->IsPanning());

    // A press that never travels far enough is no drag: no steps, no end.
    got.clear();
    registry.Process(std::vector<PointerEvent>{Ev(1, PointerPhase::Down, 0, 0, 1),
                                               Ev(1, PointerPhase::Move, 0, 20, 1.1),
                                               Ev(1, PointerPhase::Up, 0, 20, 1.2)},
                     TestScreen());
    EXPECT_TRUE(got.empty());
}

TEST(Gestures, OneTouchCompletingSwipeAndTapIsDeliveredInRegistrationOrder)
{
    // With a tap allowed to move as far as a swipe's minimum, one lift completes both.
    for (const bool swipeFirst : {true, false})
    {
        engine::GestureRegistry registry;
        auto swipe = std::make_shared<engine::SwipeRecognizer>();
        swipe->MinimumDistanceCm = 0.2f;
        auto tap = std::make_shared<engine::TapRecognizer>();
        tap->MaximumMovementCm = 0.5f;
        std::vector<std::string> order;
        swipe->Swiped = [&](const engine::SwipeGesture&) { order.push_back("swipe"); };
        tap->Tapped = [&](const engine::TapGesture&) { order.push_back("tap"); };
        if (swipeFirst)
        {
            registry.Register(swipe);
            registry.Register(tap);
        }
        else
        {
            registry.Register(tap);
            registry.Register(swipe);
        }
        registry.Process(Drag(100, 100, 30, 0, 0.1), TestScreen());
        EXPECT_EQ(order, swipeFirst ? std::vector<std::string>({"swipe", "tap"})
                                    : std::vector<std::string>({"tap", "swipe"}));
    }
}

TEST(Gestures, HandlersMayUnregisterDuringDelivery)
{
    BoardRecognisers board;
    const engine::SwipeRecognizer* self = board.Swipe.get();
    board.Swipe->Swiped = [&, self](const engine::SwipeGesture&)
    {
        board.Got.Order.push_back("swipe");
        board.Registry.Unregister(board.Tap.get());
        board.Registry.Unregister(self); // its own recogniser, mid-report
    };
    std::weak_ptr<engine::SwipeRecognizer> weak = board.Swipe;
    board.Swipe.reset();
    board.Feed(Drag(100, 100, 300, 0, 0.2));
    board.Feed(Drag(100, 100, 3, 0, 0.1));
    EXPECT_EQ(board.Got.Order, std::vector<std::string>({"swipe"}));
    EXPECT_EQ(board.Registry.Count(), 0u);
    EXPECT_TRUE(weak.expired());

    // Registering twice keeps one entry; unregistering a stranger does nothing.
    auto tap = std::make_shared<engine::TapRecognizer>();
    board.Registry.Register(tap);
    board.Registry.Register(tap);
    board.Registry.Unregister(nullptr);
    EXPECT_EQ(board.Registry.Count(), 1u);
}

TEST(Gestures, DisabledRecogniserHearsNothing)
{
    BoardRecognisers board;
    board.Swipe->SetEnabled(false);
    board.Feed(Drag(100, 100, 300, 0, 0.2));
    EXPECT_TRUE(board.Got.Swipes.empty());
    // Disabled mid-gesture, re-enabled before the lift: the half-seen swipe is not reported.
    auto events = Drag(100, 100, 300, 0, 0.2);
    board.Swipe->SetEnabled(true);
    board.Feed({events.begin(), events.begin() + 5});
    board.Swipe->SetEnabled(false);
    board.Swipe->SetEnabled(true);
    board.Feed({events.begin() + 5, events.end()});
    EXPECT_TRUE(board.Got.Swipes.empty());
}

// The input queue in front of the recognisers, on a clock the test moves by hand: what the
// platform pushes between two frames reaches the recognisers with its own spacing in time.
struct QueuedBoard
{
    engine::Input Input;
    BoardRecognisers Board;
    double Now = 100.0; // the event clock; any origin
    double FrameTime = 0.0;

    QueuedBoard()
    {
        Input.SetEventClock([this] { return Now; });
    }

    void Push(int id, PointerPhase phase, float x, float y, double atClock)
    {
        Now = atClock;
        Input.PushPointer(Ev(id, phase, x, y, 0.0));
    }
    // A frame `dt` after the previous one, starting at event clock `atClock`.
    void Frame(double dt, double atClock)
    {
        Now = atClock;
        FrameTime += dt;
        Input.BeginFrame(FrameTime);
        Board.Registry.Process(Input.PointerEvents(), TestScreen());
    }
};

TEST(Gestures, AWholeGestureInsideOneFrameIsRecognised)
{
    struct Case
    {
        const char* Name;
        float Dx;
        double Seconds;     // from press to lift, all before the next frame
        double FrameLength; // how long that frame took
        SwipeDirection Swipe;
        bool Tap;
    };
    const Case cases[] = {
        {"a flick on a phone between two frames", 300, 0.01, 1.0 / 60.0, SwipeDirection::Right, false},
        {"a flick during a slow first frame", -300, 0.15, 2.5, SwipeDirection::Left, false},
        {"a tap during a slow frame", 2, 0.1, 2.5, SwipeDirection::None, true},
        {"a slow drag during a stall is past the time limit", 300, 1.5, 3.0, SwipeDirection::None, false},
        {"a long press during a stall is no tap", 2, 0.8, 3.0, SwipeDirection::None, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QueuedBoard q;
        q.Frame(1.0 / 60.0, 100.0);
        const double down = 100.0 + c.FrameLength - c.Seconds - 0.005;
        q.Push(1, PointerPhase::Down, 200, 200, down);
        for (int i = 1; i <= 4; ++i)
            q.Push(1, PointerPhase::Move, 200 + c.Dx * static_cast<float>(i) / 4.0f, 200,
                   down + c.Seconds * i / 5.0);
        q.Push(1, PointerPhase::Up, 200 + c.Dx, 200, down + c.Seconds);
        q.Frame(c.FrameLength, 100.0 + c.FrameLength);

        if (c.Swipe == SwipeDirection::None)
        {
            EXPECT_TRUE(q.Board.Got.Swipes.empty());
        }
        else
        {
            ASSERT_EQ(q.Board.Got.Swipes.size(), 1u);
            const engine::SwipeGesture& g = q.Board.Got.Swipes[0];
            EXPECT_EQ(g.Direction, c.Swipe);
            EXPECT_EQ(g.StartPoint, glm::vec2(200, 200));
            EXPECT_EQ(g.EndPoint, glm::vec2(200 + c.Dx, 200));
            EXPECT_NEAR(g.Duration, c.Seconds, 1e-9);
        }
        EXPECT_EQ(q.Board.Got.Taps.size(), c.Tap ? 1u : 0u);
    }
}

TEST(Gestures, AFlickAcrossASlowFrameKeepsItsOwnDuration)
{
    // Pressed just before a frame that then takes 1.2 s, lifted 0.1 s after the press: the
    // frame's length is not the swipe's.
    QueuedBoard q;
    q.Frame(1.0 / 60.0, 100.0);
    q.Push(1, PointerPhase::Down, 200, 200, 100.01);
    q.Frame(0.02, 100.02);
    q.Push(1, PointerPhase::Move, 500, 200, 100.06);
    q.Push(1, PointerPhase::Up, 500, 200, 100.11);
    q.Frame(1.2, 101.22);
    ASSERT_EQ(q.Board.Got.Swipes.size(), 1u);
    EXPECT_NEAR(q.Board.Got.Swipes[0].Duration, 0.1, 1e-9);
    // Stamps stay between the previous frame's time and this one's, whatever the clocks say.
    for (const PointerEvent& e : q.Input.PointerEvents())
    {
        EXPECT_GT(e.Time, q.FrameTime - 1.2 - 1e-9);
        EXPECT_LE(e.Time, q.FrameTime);
    }
}

TEST(Gestures, StalledFrameKeepsEverySwipeOfOnePointer)
{
    // More moves than the queue holds, then a second press of the same pointer (the mouse):
    // each swipe still starts, ends and lasts as the player made it, and the second swipe's
    // moves do not land inside the first.
    QueuedBoard q;
    q.Board.Swipe->TimeLimit = 0.0;
    q.Board.Tap->MaximumDuration = 10.0;
    auto pan = std::make_shared<engine::PanRecognizer>();
    std::vector<engine::PanGesture> pans;
    pan->Panned = [&](const engine::PanGesture& g) { pans.push_back(g); };
    q.Board.Registry.Register(pan);
    q.Frame(1.0 / 60.0, 100.0);
    const int mouse = PointerEvent::MouseId;
    double t = 100.0;
    q.Push(mouse, PointerPhase::Down, 100, 100, t);
    const std::size_t moves = engine::Input::MaxQueuedEvents + 50;
    for (std::size_t i = 1; i <= moves; ++i)
        q.Push(mouse, PointerPhase::Move, 100.0f + 0.1f * static_cast<float>(i), 100, t += 0.001);
    q.Push(mouse, PointerPhase::Up, 600, 100, t += 0.001);
    const double firstLasted = t - 100.0;
    // A tap right after, then a swipe up, all in the same stalled frame.
    q.Push(mouse, PointerPhase::Down, 700, 700, t += 0.1);
    q.Push(mouse, PointerPhase::Up, 700, 700, t += 0.05);
    const double secondDown = t += 0.1;
    q.Push(mouse, PointerPhase::Down, 300, 300, secondDown);
    for (int i = 1; i <= 200; ++i)
        q.Push(mouse, PointerPhase::Move, 300, 300.0f + static_cast<float>(i), t += 0.001);
    q.Push(mouse, PointerPhase::Up, 300, 500, t += 0.001);
    q.Frame(t + 0.01 - 100.0, t + 0.01);

    EXPECT_LE(q.Input.PointerEvents().size(), engine::Input::MaxQueuedEvents);
    ASSERT_EQ(q.Board.Got.Swipes.size(), 2u);
    EXPECT_EQ(q.Board.Got.Swipes[0].StartPoint, glm::vec2(100, 100));
    EXPECT_EQ(q.Board.Got.Swipes[0].EndPoint, glm::vec2(600, 100));
    EXPECT_NEAR(q.Board.Got.Swipes[0].Duration, firstLasted, 1e-6);
    EXPECT_EQ(q.Board.Got.Swipes[1].Direction, SwipeDirection::Up);
    EXPECT_EQ(q.Board.Got.Swipes[1].StartPoint, glm::vec2(300, 300));
    EXPECT_EQ(q.Board.Got.Swipes[1].EndPoint, glm::vec2(300, 500));
    EXPECT_NEAR(q.Board.Got.Swipes[1].Duration, t - secondDown, 1e-6);
    ASSERT_EQ(q.Board.Got.Taps.size(), 1u) << "the tap between them is not spoiled by a later move";
    EXPECT_EQ(q.Board.Got.Taps[0].Position, glm::vec2(700, 700));
    // The first drag's path stays on its own line.
    for (const engine::PanGesture& g : pans)
    {
        if (g.Phase == engine::PanPhase::Ended) break;
        EXPECT_EQ(g.Position.y, 100.0f);
    }
}

} // namespace
