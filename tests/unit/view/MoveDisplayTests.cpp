// The move display: what its two labels show for a move count and a best score, when the
// display flips and the labels change mid-flip, where the best-score panel slides and when, and
// the "hud" entries of the event log.

#include "ShellScene.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenManager.h"
#include "view/control/MoveDisplay.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <string>

namespace
{

using shell_test::ShellScene;
using View::Control::MoveDisplay;

// Builds a small scene by hand (a display with a move label and, inside a panel, a best-score
// label), calls UpdateText on it and runs frames until the tweens end. Build sets the starting
// texts and fills the fixture's pointers, so it has to run before anything that reads them. The
// table tests call Restart and Build for each row, so that no row starts from labels or a panel
// position left by the row before. Results are read from the label texts, local positions,
// rotations and the last entry logged. The last test goes round Build and gives the display no
// labels at all.
const engine::Vector3 PanelShown{1.0f, 2.0f, 0.0f};
// (1 - 6, 2 + 6, 0) gives (-5, 8, 0), the place the panel must have once the display has taken it
// out of view.
const engine::Vector3 PanelHidden = PanelShown + engine::Vector3(-6.0f, 6.0f, 0.0f);

class MoveDisplayTest : public ShellScene
{
protected:
    // The label texts and the panel's place are set before MoveDisplay is added, because they are
    // what it starts from. After the closing Frame the panel is expected at PanelHidden, no longer
    // at the PanelShown given here.
    void Build(const std::string& moves, const std::string& best)
    {
        auto& root = Create("MoveDisplay");
        root.SetTag("MoveDisplay");
        auto& moveText = Create("MoveText", &root);
        moveText.SetTag("MoveText");
        MoveLabel = &moveText.AddComponent<engine::TextLabel>(moves);
        auto& panel = Create("HighscoreDisplay", &root);
        panel.SetTag("HighscoreDisplay");
        panel.GetTransform().SetLocalPosition(PanelShown);
        Panel = &panel;
        auto& bestText = Create("HighscoreText", &panel);
        bestText.SetTag("HighscoreText");
        BestLabel = &bestText.AddComponent<engine::TextLabel>(best);
        Display = &root.AddComponent<MoveDisplay>();
        Frame();
    }
    // Local to the display, the panel's parent, so a flip of the display does not change the
    // reading.
    engine::Vector3 PanelAt() const { return Panel->GetTransform().LocalPosition(); }
    bool Near(engine::Vector3 a, engine::Vector3 b) const { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
    // A whole turn may end at w = -1 instead of 1, since w is the cosine of half the angle (cos
    // 180 degrees = -1). Both mean the same orientation, hence the inner abs; a display stuck at a
    // half turn has w = 0 and fails.
    bool Flat() const
    {
        const engine::Quaternion q = Display->GetTransform().LocalRotation();
        return std::abs(std::abs(q.w) - 1.0f) < 1e-4f;
    }

    // These four are null until Build, which overwrites them each time, so a table row works on
    // its own objects.
    MoveDisplay* Display = nullptr;
    engine::TextLabel* MoveLabel = nullptr;
    engine::TextLabel* BestLabel = nullptr;
    engine::GameObject* Panel = nullptr;
};

TEST_F(MoveDisplayTest, ThePanelStartsHidden)
{
    Build("0", "9999");
    EXPECT_TRUE(Near(PanelAt(), PanelHidden));
    EXPECT_TRUE(Events("hud").empty());
}

// One call from given labels: whether it flips, what the labels then show, and where and when
// the best-score panel goes.
TEST_F(MoveDisplayTest, LabelsFlipAndPanelForEachUpdate)
{
    struct Case
    {
        const char* Name;
        const char* Moves;
        const char* Best;
        std::int64_t NewMoves, NewBest;
        bool Reset, Immediate;
        bool Flips;
        const char* ShownMoves;
        const char* ShownBest;
        // Picks the start as well as the end: a panel that is to go out is first put at
        // PanelShown.
        bool PanelIn;
        double PanelLeaves; // seconds after the call at which the panel starts to move
    };
    // Moves above four digits read "lol" (12345), while 9999 still fits. A best of 0, -3, 9999 or
    // 123456 reads "9999", but only 123456 brings the panel in. A flip needs Reset and a label
    // that changes: "no reset" sets the move label without one and leaves the best at "5". The
    // panel leaves after 0.2 s when going out, after 1.8 s when coming in with Immediate, and
    // after 2.8 s without it.
    const Case cases[] = {
        {"unchanged, no best", "3", "9999", 3, 0, true, true, false, "3", "9999", false, 0.2},
        {"five digits, best 7", "0", "9999", 12345, 7, true, false, true, "lol", "7", true, 2.8},
        {"entering a level with a best", "0", "9999", 4, 6, true, true, true, "4", "6", true, 1.8},
        {"six-digit best shows 9999, panel in", "1", "9999", 1, 123456, true, true, false, "1", "9999", true,
         1.8},
        {"best of exactly 9999 hides", "1", "5", 1, 9999, true, true, true, "1", "9999", false, 0.2},
        {"negative best is none", "2", "9999", 2, -3, true, true, false, "2", "9999", false, 0.2},
        {"no reset: best label kept", "1", "5", 2, 3, false, false, false, "2", "5", true, 2.8},
        {"four digits stay", "1", "9999", 9999, 1000, true, false, true, "9999", "1000", true, 2.8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        Build(c.Moves, c.Best);
        if (c.PanelIn == false)
        {
            // Start from a shown panel, so that hiding it is a move.
            Panel->GetTransform().SetLocalPosition(PanelShown);
        }
        const engine::Vector3 from = PanelAt();
        const engine::Vector3 to = c.PanelIn ? PanelShown : PanelHidden;
        // Taken before the call, so the offsets below count from the call itself.
        const double start = Now();
        Display->UpdateText(c.NewMoves, c.NewBest, c.Reset, c.Immediate);
        EXPECT_EQ(Display->IsFlipping(), c.Flips);

        // The panel waits, then slides for a second.
        ASSERT_TRUE(RunUntil([&] { return Now() - start >= c.PanelLeaves - 0.05; }));
        EXPECT_TRUE(Near(PanelAt(), from));
        // Halfway through the slide: with a delay of 2.8 s the panel is checked at 2.75 s, still
        // in place, and at 3.3 s, on its way.
        ASSERT_TRUE(RunUntil([&] { return Now() - start >= c.PanelLeaves + 0.5; }));
        EXPECT_TRUE(from == to || !Near(PanelAt(), from)) << "sliding by now";
        // Slide and flip run on their own schedules, so both have to be over before the final
        // state is read.
        ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(*Panel) && !Display->IsFlipping(); }));
        EXPECT_TRUE(Near(PanelAt(), to));

        EXPECT_EQ(MoveLabel->Text, c.ShownMoves);
        EXPECT_EQ(BestLabel->Text, c.ShownBest);
        EXPECT_TRUE(Flat()) << "a flip is one whole turn";
        const auto hud = Events("hud");
        // Only a changed label is logged. The six-digit row moves the panel and still must leave
        // the log empty, as "1" and "9999" stay as they were.
        if (std::string(c.Moves) == c.ShownMoves && std::string(c.Best) == c.ShownBest)
        {
            EXPECT_TRUE(hud.empty());
        }
        else
        {
            ASSERT_FALSE(hud.empty());
            EXPECT_EQ(hud.back()["moves"], c.ShownMoves);
            EXPECT_EQ(hud.back()["best"], c.ShownBest);
        }
    }
}

// A flip started by one update, and a second update arriving during it: early (before the
// display's back faces the viewer) or late (after): no second flip, and the labels read the
// newest figures by the time the flip ends.
TEST_F(MoveDisplayTest, AnUpdateDuringAFlipIsShownByTheTimeItEnds)
{
    struct Case
    {
        const char* Name;
        bool Late;
        std::int64_t Moves, Best;
        bool Reset, Immediate;
        const char* ShownMoves;
        const char* ShownBest;
        bool PanelIn;
    };
    // The first update asks for "5" and "4". Without reset the best passed second is not shown:
    // the row with 2 still ends on "4", the flip's own figure. The last row also turns the panel
    // back, since the first update had sent it in.
    const Case cases[] = {
        {"the next move, early", false, 6, 4, false, false, "6", "4", true},
        {"the next move, late", true, 6, 4, false, false, "6", "4", true},
        {"a win's new best, late", true, 6, 3, true, false, "6", "3", true},
        {"no reset keeps the flip's best", true, 7, 2, false, false, "7", "4", true},
        {"a new level without a best, late", true, 0, 0, true, true, "0", "9999", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        Build("0", "9999");
        const double start = Now();
        Display->UpdateText(5, 4, true, false);
        ASSERT_TRUE(RunUntil([&] { return Now() - start >= 2.0; }));
        EXPECT_EQ(MoveLabel->Text, "0") << "nothing changes before the flip";
        ASSERT_TRUE(Display->IsFlipping());
        if (c.Late)
        {
            // Past the back quarter: the labels read "5" and no step will set them again.
            const auto turned = [&]
            {
                // Twice atan2(x, w) is the turn about x, and adding 720 before the fmod keeps it
                // positive. At 270 degrees the quaternion may be (0.707, -0.707) or (-0.707,
                // 0.707) in x and w; these give 270 and -90, and both come out as 270.
                const engine::Quaternion q = Display->GetTransform().LocalRotation();
                const float a = std::fmod(glm::degrees(2.0f * std::atan2(q.x, q.w)) + 720.0f, 360.0f);
                return a >= 275.0f || a < 90.0f;
            };
            // This wait must come first: turned also holds at angle 0, before the display has
            // begun to turn.
            ASSERT_TRUE(RunUntil([&] { return MoveLabel->Text == "5"; }, 1.0));
            ASSERT_TRUE(RunUntil(turned, 1.0));
            ASSERT_TRUE(Display->IsFlipping()) << "still turning";
            EXPECT_EQ(MoveLabel->Text, "5");
        }
        Display->UpdateText(c.Moves, c.Best, c.Reset, c.Immediate);
        ASSERT_TRUE(
            RunUntil([&] { return !Display->IsFlipping() && !Engine->Tweens().IsTweening(*Panel); }, 5.0));
        EXPECT_EQ(MoveLabel->Text, c.ShownMoves);
        EXPECT_EQ(BestLabel->Text, c.ShownBest);
        EXPECT_TRUE(Flat()) << "one flip, one whole turn";
        EXPECT_TRUE(Near(PanelAt(), c.PanelIn ? PanelShown : PanelHidden));
        ASSERT_FALSE(Events("hud").empty());
        EXPECT_EQ(Events("hud").back()["moves"], c.ShownMoves);
        EXPECT_EQ(Events("hud").back()["best"], c.ShownBest);
    }
}

TEST_F(MoveDisplayTest, RotateDisplayCallsItsUpdateOnlyInTheBackQuarter)
{
    Build("0", "9999");
    auto& card = Create("Card");
    int calls = 0;
    // Starts below zero, so the check at the end also shows that the callback stored an angle.
    float lastAngle = -1.0f;
    const int id = MoveDisplay::RotateDisplay(card, 0.8f, 0.5f,
                                              [&]
                                              {
                                                  ++calls;
                                                  const engine::Vector3 e =
                                                      card.GetTransform().LocalEulerAngles();
                                                  lastAngle = e.x;
                                              });
    EXPECT_GT(id, 0);
    Run(0.5);
    EXPECT_EQ(calls, 0) << "waiting out the delay";
    // The callback holds references to locals of this test, so the tween has to end before the
    // test returns.
    ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(id); }));
    EXPECT_GT(calls, 1) << "several steps fall in the quarter";
    EXPECT_GE(lastAngle, 0.0f);
}

TEST_F(MoveDisplayTest, ADisplayWithoutItsLabelsDoesNotFail)
{
    auto& root = Create("MoveDisplay");
    root.SetTag("MoveDisplay");
    auto& display = root.AddComponent<MoveDisplay>();
    Frame();
    EXPECT_EQ(MoveDisplay::Find(Scene()), &display);
    display.UpdateText(3, 2, true, true);
    ASSERT_TRUE(RunUntil([&] { return !display.IsFlipping(); }));
    // With no label to change there is nothing to log, though the update asked for a reset.
    EXPECT_TRUE(Events("hud").empty());
}

} // namespace
