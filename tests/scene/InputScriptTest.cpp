// The headless platform's input scripts: what a script turns into, and what it refuses.

#include "platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::headless::InputScript;

// One script runs through most of the commands, and the resulting steps are then checked by index,
// so adding or moving a script line shifts the indices below it.
TEST(InputScripts, CommandsBecomeTimedEvents)
{
    std::string error;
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
                                           "quit\n",
                                           error);
    // The assertion stops the test here on a refused script, because the next line dereferences
    // the result.
    ASSERT_TRUE(script) << error;
    const auto& steps = script->Steps();
    // 3 pointer events, a swipe of down + 3 moves + up, 2 + 1 key events, a screen and a quit.
    ASSERT_EQ(steps.size(), 3u + 5u + 3u + 1u + 1u);
    // std::get throws if a step holds another alternative, so each call also checks the kind of
    // step at that index.
    const auto& first = std::get<InputScript::Pointer>(steps[0].What).Event;
    EXPECT_EQ(first.Id, engine::PointerEvent::MouseId);
    EXPECT_EQ(first.Phase, engine::PointerPhase::Down);
    EXPECT_DOUBLE_EQ(steps[0].Time, 0.5);
    // "at" sets the clock to an absolute time, whereas "wait" adds to it: the pointer goes down at
    // 0.5 and up at 1.0.
    EXPECT_DOUBLE_EQ(steps[2].Time, 1.0);
    const auto& swipeDown = std::get<InputScript::Pointer>(steps[3].What).Event;
    EXPECT_EQ(swipeDown.Id, 7);
    // The swipe fills steps 3 to 7, down first and up last. It starts at 1.0 and lasts 0.05 s, so
    // its up falls at 1.05.
    const auto& swipeUp = std::get<InputScript::Pointer>(steps[7].What).Event;
    EXPECT_EQ(swipeUp.Phase, engine::PointerPhase::Up);
    EXPECT_EQ(swipeUp.Position, glm::vec2(100, 0));
    EXPECT_DOUBLE_EQ(steps[7].Time, 1.05);
    EXPECT_EQ(std::get<InputScript::Key>(steps[8].What).Code, engine::KeyCode::Escape);
    // A key named without "down" or "up" gives a press and then a release, steps 8 and 9; "key a
    // down" gives the press alone.
    EXPECT_TRUE(std::get<InputScript::Key>(steps[8].What).Down);
    EXPECT_FALSE(std::get<InputScript::Key>(steps[9].What).Down);
    EXPECT_EQ(std::get<InputScript::Key>(steps[10].What).Code, engine::KeyCode::A);
    EXPECT_EQ(std::get<InputScript::ScreenSize>(steps[11].What).Dpi, 320.0f);
    EXPECT_TRUE(std::holds_alternative<InputScript::Quit>(steps[12].What));
    EXPECT_DOUBLE_EQ(script->Duration(), 1.05);
}

TEST(InputScripts, MistakesNameTheirLine)
{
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
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.Text, error)) << c.Text;
        // Only a part of the message has to match, so wording around it may change without
        // breaking the case.
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Text << " gave: " << error;
    }
}

TEST(InputScripts, AHugeScriptIsRefused)
{
    std::string text;
    // At 0.2 s each, these swipes add up to 5000 s, more than the 3600 s limit, yet the refusal
    // expected is "too long", not the one about seconds.
    for (int i = 0; i < 25000; ++i)
        text += "swipe 0 0 10 10 0.2\n";
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

} // namespace
