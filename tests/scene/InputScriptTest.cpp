// The headless platform's input scripts: what a script turns into, and what it refuses.

#include "platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::headless::InputScript;

// One script runs through the commands, and its steps are then checked by index in script order.
// The wait, at and comment lines yield no step of their own; wait and at only set the clock that
// stamps the steps after them.
TEST(InputScripts, CommandsBecomeTimedEvents)
{
    const auto script = InputScript::Parse("# comment\n"
                                           "wait 0.5\n"
                                           "down mouse 10 20\n"
                                           "move mouse 15 20   # trailing comment\n"
                                           "at 1.0\n"
                                           "up mouse 30 20\n"
                                           "swipe 0 0 100 0 0.05 7\n"
                                           "key Escape\n"
                                           "key a down\n"
                                           "screen 360 640 320\n"
                                           "quit\n");
    // Stops the test here on a parse error, since the lines below dereference the result.
    ASSERT_TRUE(script) << script.Error();
    const auto& steps = script->Steps();
    // 3 pointer events, a swipe of down + 3 moves + up, 2 + 1 key events, a screen and a quit.
    ASSERT_EQ(steps.size(), 3u + 5u + 3u + 1u + 1u);
    // std::get throws if the step holds another kind, so each of these lines also checks the
    // step's type.
    const auto& first = std::get<InputScript::Pointer>(steps[0].What).Event;
    EXPECT_EQ(first.Id, engine::PointerEvent::MouseId);
    EXPECT_EQ(first.Phase, engine::PointerPhase::Down);
    EXPECT_DOUBLE_EQ(steps[0].Time, 0.5);
    // The up event takes its time from "at 1.0", which is absolute: the clock goes from 0.5 to
    // 1.0, not to 1.5.
    EXPECT_DOUBLE_EQ(steps[2].Time, 1.0);
    // The swipe fills steps 3 to 7. Its optional last number, 7, is the pointer id.
    const auto& swipeDown = std::get<InputScript::Pointer>(steps[3].What).Event;
    EXPECT_EQ(swipeDown.Id, 7);
    const auto& swipeUp = std::get<InputScript::Pointer>(steps[7].What).Event;
    EXPECT_EQ(swipeUp.Phase, engine::PointerPhase::Up);
    EXPECT_EQ(swipeUp.Position, glm::vec2(100, 0));
    EXPECT_DOUBLE_EQ(steps[7].Time, 1.05);
    // A key with no direction gives a press and then a release, steps 8 and 9; "key a down" gives
    // the press alone.
    EXPECT_EQ(std::get<InputScript::Key>(steps[8].What).Code, engine::KeyCode::Escape);
    EXPECT_TRUE(std::get<InputScript::Key>(steps[8].What).Down);
    EXPECT_FALSE(std::get<InputScript::Key>(steps[9].What).Down);
    EXPECT_EQ(std::get<InputScript::Key>(steps[10].What).Code, engine::KeyCode::A);
    EXPECT_EQ(std::get<InputScript::ScreenSize>(steps[11].What).Dpi, 320.0f);
    EXPECT_TRUE(std::holds_alternative<InputScript::Quit>(steps[12].What));
    // The swipe starts at 1.0 and lasts 0.05; the key, screen and quit commands after it add no
    // time.
    EXPECT_DOUBLE_EQ(script->Duration(), 1.05);
}

TEST(InputScripts, MistakesNameTheirLine)
{
    // Text is a whole script and Message a fragment its error must contain, so the rest of the
    // wording can change freely.
    struct Case
    {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"wait\n", "line 1: wait needs one number"},
        {"wait -1\n", "line 1: wait needs one number"},
        {"\nwait 2\nat 1\n", "line 3: at 1 is earlier"},
        {"down finger 1 2\n", "line 1: down needs an id"},
        {"move 1 10\n", "line 1: move needs an id"},
        {"swipe 1 2 3\n", "line 1: swipe needs"},
        {"swipe 0 0 1 1 0\n", "line 1: a swipe's duration"},
        {"key Hyper\n", "line 1: unknown key"},
        {"key a sideways\n", "line 1: key takes down or up"},
        {"screen 0 100\n", "line 1: screen needs"},
        {"jump 1 2\n", "line 1: unknown command \"jump\""},
        {"wait 4000\n", "runs past 3600 seconds"},
        {"tap 1 nan\n", "line 1: tap needs"},
        {"swipe-node 1 2\n", "line 1: swipe-node needs"},
        {"swipe-node 1.5 2 Up\n", "line 1: swipe-node needs"},
        {"swipe-node 1 2 Sideways\n", "line 1: swipe-node's direction"},
        {"swipe-node 1 2 Up 1.5\n", "line 1: a node swipe lasts"},
        {"swipe-node 1 2 Up 0.2 0\n", "line 1: a node swipe is more than 0"},
        {"wait-idle soon\n", "line 1: wait-idle takes"},
        {"wait-idle 0\n", "line 1: wait-idle takes"},
    };
    for (const Case& c : cases)
    {
        const auto script = InputScript::Parse(c.Text);
        EXPECT_FALSE(script) << c.Text;
        EXPECT_NE(script.Error().find(c.Message), std::string::npos) << c.Text << " gave: " << script.Error();
    }
}

// Node swipes and idle waits stay single steps holding their arguments, unlike a plain swipe,
// which is expanded into pointer events.
TEST(InputScripts, GameCommandsKeepTheirLineAndMoveTheClock)
{
    const auto script = InputScript::Parse("wait 1\n"
                                           "swipe-node 3 -2 left\n"
                                           "wait-idle\n"
                                           "swipe-node 0 0 Up 0.5 2\n"
                                           "wait-idle 3\n");
    ASSERT_TRUE(script) << script.Error();
    const auto& steps = script->Steps();
    ASSERT_EQ(steps.size(), 4u);
    const auto& first = std::get<InputScript::SwipeNode>(steps[0].What);
    EXPECT_EQ(steps[0].Line, 2);
    EXPECT_DOUBLE_EQ(steps[0].Time, 1.0);
    EXPECT_EQ(first.X, 3);
    EXPECT_EQ(first.Y, -2);
    // The direction is read in either case but stored capitalised, with a matching unit vector.
    EXPECT_EQ(first.Direction, "Left");
    EXPECT_EQ(first.Unit, engine::Vector2(-1.0f, 0.0f));
    // With no numbers after the direction, a node swipe takes 0.2 seconds and covers 1 centimetre.
    EXPECT_DOUBLE_EQ(first.Seconds, 0.2);
    EXPECT_DOUBLE_EQ(first.Centimetres, 1.0);
    EXPECT_DOUBLE_EQ(std::get<InputScript::WaitIdle>(steps[1].What).Timeout, 10.0);
    // The first swipe moves the clock from 1.0 to 1.2. The wait-idle between adds nothing, as its
    // length is unknown until the script plays.
    EXPECT_DOUBLE_EQ(steps[2].Time, 1.2);
    EXPECT_DOUBLE_EQ(std::get<InputScript::SwipeNode>(steps[2].What).Centimetres, 2.0);
    EXPECT_EQ(steps[3].Line, 5);
    EXPECT_DOUBLE_EQ(std::get<InputScript::WaitIdle>(steps[3].What).Timeout, 3.0);
    // 1.2 plus the second swipe's 0.5 seconds; neither idle timeout, 10 or 3, is counted.
    EXPECT_DOUBLE_EQ(script->Duration(), 1.7);
}

TEST(InputScripts, AHugeScriptIsRefused)
{
    // 25000 lines of 20 characters make 500,000 characters, and the swipes would last 5000 seconds
    // in all.
    std::string text;
    for (int i = 0; i < 25000; ++i)
        text += "swipe 0 0 10 10 0.2\n";
    const auto script = InputScript::Parse(text);
    EXPECT_FALSE(script);
    EXPECT_NE(script.Error().find("too long"), std::string::npos) << script.Error();
}

} // namespace
