// The small HUD pieces: the back key quits, the frame-rate figure, and the robot that comes
// into view after its start time and walks when asked.

#include "ShellScene.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Animator.h"
#include "view/hud/FpsCounter.h"
#include "view/hud/RobotCtrl.h"
#include "view/list/GameController.h"
#include "view/templates/ShellObjects.h"

#include <gtest/gtest.h>

namespace
{

using shell_test::ShellScene;
using namespace View::Control;

using HudPieces = ShellScene;

// Keys are pushed into the input queue and take effect in the next frame, so a Frame() stands
// between each push and its check. Space goes first to show that an ordinary key leaves the game
// running.
TEST_F(HudPieces, TheBackKeyQuits)
{
    Create("GameController").AddComponent<GameController>();
    Run(0.1);
    EXPECT_FALSE(App->QuitRequested());
    App->GetInput().PushKey(engine::KeyCode::Space, true);
    Frame();
    EXPECT_FALSE(App->QuitRequested()) << "only the back key";
    // Press and release arrive together before one frame: a tap that short must still quit, and
    // log a single quit entry.
    App->GetInput().PushKey(engine::BackKey, true);
    App->GetInput().PushKey(engine::BackKey, false);
    Frame();
    EXPECT_TRUE(App->QuitRequested());
    EXPECT_EQ(Events("quit").size(), 1u);
}

TEST_F(HudPieces, TheFrameRateIsFramesPerIntervalAndItsLabelFollowsTheScreen)
{
    // A narrow portrait screen, set before the counter exists, so that the label's place, width
    // and font size can be checked against known numbers.
    engine::Screen screen;
    screen.Width = 390;
    screen.Height = 844;
    App->SetScreen(screen);
    auto& fps = Create("FpsCounter").AddComponent<FpsCounter>();
    EXPECT_EQ(App->TargetFrameRate(), 60);
    Frame();
    // One frame is far less than the 0.2 s interval, so no rate has been worked out yet and the
    // text still shows zero.
    EXPECT_EQ(fps.Text(), "(0 fps)");
    ASSERT_TRUE(RunUntil([&] { return fps.Fps() > 0.0f; }, 1.0));
    // 12 or 13 frames of 1/60 s reach 0.2 s (float sums), divided by the interval itself.
    EXPECT_TRUE(fps.Fps() == 60.0f || fps.Fps() == 65.0f) << fps.Fps();
    Frame();
    const auto& labels = App->Labels().Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].Text, fps.Text());
    EXPECT_LT(labels[0].X, 390.0f) << "on screen on a narrow phone";
    EXPECT_FLOAT_EQ(labels[0].Width, 390.0f);
    EXPECT_FLOAT_EQ(labels[0].LabelStyle.FontSize, 33.0f); // 844 * 4 / 100 in integers
}

TEST_F(HudPieces, TheRobotComesInAfterItsStartTimeAndWalks)
{
    RobotCtrl* robot = nullptr;
    {
        // The batch lives only in this inner block, so it has ended before the first frame runs.
        engine::Scene::CreationBatch batch(Scene());
        robot = &BuildRobot(Scene(), nullptr);
    }
    engine::Transform& root = robot->GetTransform();
    Frame();
    EXPECT_EQ(root.LocalScale(), engine::Vector3(0.0f)) << "invisible at start";
    // With the frame above this reaches about 4.92 s, just short of the start time, so the robot
    // must still have zero scale.
    Run(4.9);
    EXPECT_EQ(root.LocalScale(), engine::Vector3(0.0f));
    // Waits for the animator to be switched on instead of running a fixed time, then checks the
    // clock: 0.05 s leaves room for about three frames of 1/60 s around the 5 s mark.
    ASSERT_TRUE(RunUntil([&] { return robot->robotRootCtrl->Enabled(); }, 1.0));
    EXPECT_NEAR(Now(), 5.0, 0.05);
    // The scale is sampled twice, once on its way up and once after it has settled at full size.
    Run(0.3);
    EXPECT_GT(root.LocalScale().x, 0.3f);
    Run(1.0);
    EXPECT_NEAR(root.LocalScale().x, 1.0f, 1e-4f);

    robot->PlayJump();
    // The state changes within the call itself, before any frame; the leg's rotation needs the
    // frames run below.
    EXPECT_EQ(robot->childCtrl->CurrentState(), "Walk");
    engine::Transform* leg = robot->childCtrl->GetTransform().Find("LegL");
    ASSERT_TRUE(leg);
    Run(0.1);
    EXPECT_NE(leg->LocalRotation(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) << "the legs swing";
}

} // namespace
