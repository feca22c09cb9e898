// The engine's modal input capture: while a card is up, gestures and collider presses do not
// reach the game, and no gesture is left half seen on either side.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TapRecognizer.h"
#include "engine/log/LogCapture.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"

namespace
{

using engine::PointerEvent;
using engine::PointerPhase;

// Builds a pointer event at a fixed default place, so that a test spells out just the part that
// matters to it.
PointerEvent At(int id, PointerPhase phase, float x = 100.0f, float y = 100.0f)
{
    PointerEvent e;
    e.Id = id;
    e.Phase = phase;
    e.Position = {x, y};
    return e;
}

// Keeps just the phases, in order, so that a whole frame's events can be compared in one line.
std::vector<PointerPhase> Phases(std::span<const PointerEvent> events)
{
    std::vector<PointerPhase> out;
    for (const PointerEvent& e : events)
        out.push_back(e.Phase);
    return out;
}

TEST(InputCapture, APointerTheGameHeldIsCancelledForItAndGoesNowhereAfterwards)
{
    engine::Input input;
    input.PushPointer(At(1, PointerPhase::Down));
    // Pushed events wait until BeginFrame hands them out, so the lists are read after it.
    input.BeginFrame(0.1);
    EXPECT_EQ(Phases(input.PointerEvents()), std::vector{PointerPhase::Down});

    input.BeginCapture();
    // The game had this pointer down when the capture began. The move reaches neither side: the
    // game gets one Cancel in its place, which lets a half-made gesture end cleanly.
    input.PushPointer(At(1, PointerPhase::Move, 150.0f));
    input.BeginFrame(0.2);
    EXPECT_EQ(Phases(input.PointerEvents()), std::vector{PointerPhase::Cancel});
    EXPECT_TRUE(input.CapturedPointerEvents().empty()) << "the card never saw that press";

    input.EndCapture();
    // The game was already told that the pointer was cancelled, so its lift would be an Up without
    // a Down.
    input.PushPointer(At(1, PointerPhase::Up, 150.0f));
    input.BeginFrame(0.3);
    EXPECT_TRUE(input.PointerEvents().empty()) << "the lift of a cancelled pointer is not the game's";
    EXPECT_TRUE(input.CapturedPointerEvents().empty());

    input.PushPointer(At(1, PointerPhase::Down));
    input.BeginFrame(0.4);
    EXPECT_EQ(Phases(input.PointerEvents()), std::vector{PointerPhase::Down})
        << "a new press is the game's again";
}

TEST(InputCapture, APressUnderTheCardStaysWithItUntilItLifts)
{
    engine::Input input;
    input.BeginCapture();
    input.PushPointer(At(2, PointerPhase::Down));
    input.BeginFrame(0.1);
    EXPECT_TRUE(input.PointerEvents().empty());
    EXPECT_EQ(Phases(input.CapturedPointerEvents()), std::vector{PointerPhase::Down});

    input.EndCapture(); // the card closed on the press
    input.PushPointer(At(2, PointerPhase::Move, 300.0f));
    input.PushPointer(At(2, PointerPhase::Up, 300.0f));
    // The owner is chosen for each pointer at its press. Pointer 2 went down under the capture and
    // keeps reporting there, while pointer 3 goes down after the end and belongs to the game.
    input.PushPointer(At(3, PointerPhase::Down));
    input.BeginFrame(0.2);
    EXPECT_EQ(Phases(input.CapturedPointerEvents()), (std::vector{PointerPhase::Move, PointerPhase::Up}));
    EXPECT_EQ(Phases(input.PointerEvents()), std::vector{PointerPhase::Down});
    EXPECT_EQ(input.PointerEvents()[0].Id, 3);
    // Pointer 3 alone is counted, since the other one was not the game's.
    EXPECT_EQ(input.PointerCount(), 1);
}

TEST(InputCapture, KeysAndMouseButtonsGoToTheCaptureToo)
{
    engine::Input input;
    input.BeginCapture();
    input.PushKey(engine::BackKey, true);
    // The mouse is a pointer with an id of its own, so its press takes the same route and
    // GetMouseButtonDown must stay false.
    input.PushPointer(At(PointerEvent::MouseId, PointerPhase::Down));
    input.BeginFrame(0.1);
    EXPECT_FALSE(input.GetKeyDown(engine::BackKey))
        << "the back key must not quit the game from under the card";
    EXPECT_FALSE(input.GetKey(engine::BackKey));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.CapturedKeyDown(engine::BackKey));
    EXPECT_TRUE(input.CapturedKey(engine::BackKey));

    input.EndCapture();
    input.PushKey(engine::BackKey, false);
    input.PushKey(engine::KeyCode::Space, true);
    input.BeginFrame(0.2);
    EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Space));
}

TEST(InputCapture, CapturesNest)
{
    engine::Input input;
    input.BeginCapture();
    input.BeginCapture();
    // Two begins and one end leave one capture open, so a card that closes does not free the input
    // under another.
    input.EndCapture();
    EXPECT_TRUE(input.Captured());
    input.EndCapture();
    input.EndCapture(); // one too many does no harm
    EXPECT_FALSE(input.Captured());
}

// Counts the presses that the collider of its game object receives.
struct PressCounter : engine::Component
{
    int presses = 0;
    void OnPointerDown() override { ++presses; }
};

TEST(InputCapture, UnderACaptureNeitherGesturesNorColliderPressesReachTheGame)
{
    engine::LogCapture log;
    engine::Engine engine;
    engine::Application app(engine, {});
    engine::GameObject& cameraObject = engine.GetScene().CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The camera stands ten units from the board on the z axis, and the collider measures 20 by 20
    // around the origin, so the tap used below lands on it.
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetScreen(app.GetScreen());
    engine::GameObject& board = engine.GetScene().CreateGameObject("Board");
    board.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f), engine::Vector3(20.0f, 20.0f, 1.0f));
    PressCounter& counter = board.AddComponent<PressCounter>();
    auto tap = std::make_shared<engine::TapRecognizer>();
    int taps = 0;
    tap->Tapped = [&](const engine::TapGesture&) { ++taps; };
    app.Gestures().Register(tap);

    // The press and the lift get a frame each at the same spot, which makes one collider press and
    // one tap.
    const auto tapScreen = [&]
    {
        app.GetInput().PushPointer(At(1, PointerPhase::Down, 360.0f, 640.0f));
        engine.Frame(1.0f / 60.0f);
        app.GetInput().PushPointer(At(1, PointerPhase::Up, 360.0f, 640.0f));
        engine.Frame(1.0f / 60.0f);
    };
    // This first tap proves that both routes work without a capture. Without it, unchanged counts
    // further down would prove nothing.
    tapScreen();
    ASSERT_EQ(counter.presses, 1);
    ASSERT_EQ(taps, 1);

    app.GetInput().BeginCapture();
    tapScreen();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(taps, 1);

    app.GetInput().EndCapture();
    tapScreen();
    // The counts go from 1 to 2 and not to 3, so the tap made under the capture was not saved up
    // for later.
    EXPECT_EQ(counter.presses, 2);
    EXPECT_EQ(taps, 2);
}

} // namespace
