// The play screen's pieces that are plain rules: the stars a best score earns against the par,
// the par file's reading, and the caption's wrapping of a level's goal.

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <variant>
#include <vector>

#include "engine/input/Screen.h"
#include "view/hud/LevelCaption.h"
#include "view/hud/ReadableSize.h"
#include "view/hud/ScreenAnchor.h"
#include "view/play/LevelPars.h"
#include "view/templates/ShellObjects.h"

namespace
{

using View::Control::LevelCaption;
using View::Control::ReadableSize;
using View::Game::LevelPars;

TEST(LevelStars, ThreeAtParFewerAboveNoneWithoutAWinOrAPar)
{
    struct Case
    {
        std::int64_t best;
        std::optional<std::int64_t> par;
        int stars;
    };
    const Case cases[] = {
        {0, 5, 0},            // never won
        {3, std::nullopt, 0}, // no par known
        {5, 5, 3},            // at par
        {4, 5, 3},            // below par (an old par file)
        {6, 5, 2},
        {8, 5, 2}, // up to half as many again: 5 + 3
        {9, 5, 1}, // any other win
        {2, 1, 2},
        {3, 1, 1}, // par 1: one push over still earns two
        {15, 10, 2},
        {16, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelPars::Stars(c.best, c.par), c.stars)
            << "best " << c.best << " par " << (c.par ? std::to_string(*c.par) : "none");
}

TEST(LevelParFile, ReadsOneParALevelAndRefusesWhatIsNotAParFile)
{
    const auto good = LevelPars::Parse(R"({"pars": [1, 2, null, 7]})", 4);
    ASSERT_TRUE(std::holds_alternative<LevelPars::Table>(good));
    const auto& table = std::get<LevelPars::Table>(good);
    EXPECT_EQ(table[1], 2);
    EXPECT_FALSE(table[2].has_value());
    EXPECT_EQ(table[3], 7);

    const struct
    {
        const char* text;
        std::size_t count;
        const char* why;
    } bad[] = {
        {"not json", 1, "not JSON"},
        {R"({"par": [1]})", 1, "no \"pars\""},
        {R"({"pars": [1, 2]})", 3, "the pack has 3"},
        {R"({"pars": [1, -2]})", 2, "level 1"},
        {R"({"pars": [1, "two"]})", 2, "level 1"},
        {R"({"pars": [0]})", 1, "level 0"},
    };
    for (const auto& b : bad)
    {
        const auto parsed = LevelPars::Parse(b.text, b.count);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << b.text;
        EXPECT_NE(std::get<std::string>(parsed).find(b.why), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

TEST(LevelCaptionWrap, BreaksAtSpacesOrBetweenChineseCharactersAndEndsWithAnEllipsis)
{
    // Latin text breaks at spaces: every line fits, and the two lines are the text's start.
    const std::string text = "Swipe away from an arc to pull it";
    const auto lines = LevelCaption::Wrap(text, 1.0f, 9.0f, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(text.rfind(lines[0] + " " + lines[1], 0), 0u) << lines[0] << " / " << lines[1];
    for (const auto& line : lines)
        EXPECT_LE(LevelCaption::EstimatedWidth(line, 1.0f), 9.0f) << line;

    const auto chinese = LevelCaption::Wrap("从弧线处向外滑动把它拉进节点", 1.0f, 5.0f, 2);
    ASSERT_EQ(chinese.size(), 2u);
    EXPECT_EQ(chinese[0], "从弧线处向");
    EXPECT_TRUE(chinese[1].ends_with("…")) << chinese[1];
    EXPECT_LE(LevelCaption::EstimatedWidth(chinese[1], 1.0f), 5.0f);
    // Closing punctuation never starts a line: it takes the character before it along.
    struct Punctuated
    {
        const char* Text;
        std::vector<std::string> Lines;
    };
    const Punctuated punctuated[] = {
        {"从弧线处向。外滑", {"从弧线处", "向。外滑"}},
        {"从弧线处向，外滑", {"从弧线处", "向，外滑"}},
        {"从弧线处向外滑", {"从弧线处向", "外滑"}},
    };
    for (const Punctuated& p : punctuated)
        EXPECT_EQ(LevelCaption::Wrap(p.Text, 1.0f, 5.0f, 2), p.Lines) << p.Text;

    EXPECT_EQ(LevelCaption::Wrap("short", 1.0f, 9.0f, 2), std::vector<std::string>{"short"});
    EXPECT_TRUE(LevelCaption::Wrap("", 1.0f, 9.0f, 2).empty());
    // A word wider than the room stands alone rather than looping.
    EXPECT_FALSE(LevelCaption::Wrap("Unbreakable", 1.0f, 0.1f, 3).empty());
}

// A goal that takes two lines is cut near its middle or at a punctuation mark, so that no line
// holds only a character or two: the first level's goal on an upright phone, English at a
// comma, a text without punctuation at an even width; a goal that fits one line stays whole.
TEST(LevelCaptionWrap, BalancedLinesSplitNearTheMiddleOrAtAPunctuationMark)
{
    const engine::Screen phone{1170, 2532, 480.0f};
    const float room = LevelCaption::LineRoom(phone);
    const float size = LevelCaption::GoalSizeOn(phone);
    const std::string firstGoal = "从弧的一端向外滑动，把它拉进节点；再滑一次，把它放到前方。";
    ASSERT_EQ(LevelCaption::Wrap(firstGoal, size, room, 2).back(), "方。") << "the greedy cut this mends";
    struct Case
    {
        std::string Text;
        float Size;
        float Room;
        std::vector<std::string> Lines; // empty: only the balance is checked
    };
    const Case cases[] = {
        {firstGoal, size, room, {"从弧的一端向外滑动，把它拉进节点；", "再滑一次，把它放到前方。"}},
        {"Swipe away from an arc to pull it into a node, then swipe again to lay it ahead of you.",
         1.0f,
         30.0f,
         {"Swipe away from an arc to pull it into a node,", "then swipe again to lay it ahead of you."}},
        {"从弧线处向外滑动把它拉进节点再滑一次", 1.0f, 12.0f, {}},
        {"short", 1.0f, 9.0f, {"short"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const auto lines = LevelCaption::WrapBalanced(c.Text, c.Size, c.Room, 2);
        if (!c.Lines.empty())
        {
            EXPECT_EQ(lines, c.Lines);
        }
        ASSERT_FALSE(lines.empty());
        const float total = LevelCaption::EstimatedWidth(c.Text, c.Size);
        for (const auto& line : lines)
        {
            EXPECT_LE(LevelCaption::EstimatedWidth(line, c.Size), c.Room) << line;
            if (lines.size() > 1)
            {
                EXPECT_GE(LevelCaption::EstimatedWidth(line, c.Size), total / 3.0f) << line;
            }
        }
    }
}

// The goal line reads on a desktop window: at least 22 pixels (its glyphs about 14 tall), where
// the HUD unit alone leaves it at 16; on the phone, upright and on its side, it keeps its own
// size, and the caption's band still leaves the board the screen below the buttons' row.
TEST(LevelCaptionBand, TheGoalLineHasAFloorThatReadsOnADesktop)
{
    const engine::Screen desktop{1280, 800, 96.0f};
    const engine::Screen phone{1170, 2532, 480.0f};
    const engine::Screen landscape{2532, 1170, 480.0f};
    const auto pixels = [](const engine::Screen& s)
    { return LevelCaption::GoalSizeOn(s) * View::Control::ScreenAnchor::PixelsPerUnit(s); };
    std::printf("# figure: goal line size: desktop %.1f px, phone upright %.1f px, on its side %.1f px\n",
                pixels(desktop), pixels(phone), pixels(landscape));
    EXPECT_GE(pixels(desktop), 22.0f);
    EXPECT_GE(LevelCaption::TitleSizeOn(desktop), 1.5f * LevelCaption::GoalSizeOn(desktop));
    EXPECT_EQ(LevelCaption::GoalSizeOn(phone), LevelCaption::GoalSize);
    EXPECT_EQ(LevelCaption::GoalSizeOn(landscape), LevelCaption::GoalSize);
    for (const engine::Screen& s : {desktop, landscape})
        EXPECT_LT(LevelCaption::BandHeight(s), 0.25f * static_cast<float>(s.Height)) << s.Width;
}

// The HUD's small static labels read on a desktop window too: the move counter's label and
// "返回" at the goal line's 22 pixels, the keys' help (which has to fit the settings panel's
// width) at 20, where the HUD unit alone leaves them at 15 to 19; on the phone, upright and on
// its side, each keeps its own size. At the floor both texts of a label fit its box by the
// caption's (generous) width estimate: the move display is 2.2 units wide, "返回" has the
// buttons' spacing under the list button.
TEST(ReadableSizeFloor, TheSmallLabelsReadOnADesktopAndKeepTheirSizeOnAPhone)
{
    namespace C = View::Control;
    const engine::Screen desktop{1280, 800, 96.0f};
    const engine::Screen phone{1170, 2532, 480.0f};
    const engine::Screen landscape{2532, 1170, 480.0f};
    struct Case
    {
        const char* Name;
        float Size;
        float Share;
        float DesktopPixels;
        float Room; // 0: not checked here (the panel's help was checked on screenshots)
        std::vector<std::string> Texts;
    };
    const Case cases[] = {
        {"move label", C::MoveLabelSize, ReadableSize::ReadableShare, 22.0f, 2.2f, {"推动", "Pushes"}},
        {"back", C::BackToPlaySize, ReadableSize::ReadableShare, 22.0f, C::ButtonSpacing, {"返回", "Back"}},
        {"keys help", C::SettingsHelpSize, C::SettingsHelpShare, 20.0f, 0.0f, {}},
    };
    const auto pixels = [](const engine::Screen& s, const Case& c)
    { return ReadableSize::SizeOn(s, c.Size, c.Share) * C::ScreenAnchor::PixelsPerUnit(s); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::printf(
            "# figure: %s size: desktop %.1f px (was %.1f), phone upright %.1f px, on its side %.1f px\n",
            c.Name, pixels(desktop, c), c.Size * C::ScreenAnchor::PixelsPerUnit(desktop), pixels(phone, c),
            pixels(landscape, c));
        EXPECT_GE(pixels(desktop, c), c.DesktopPixels);
        EXPECT_EQ(ReadableSize::SizeOn(phone, c.Size, c.Share), c.Size);
        EXPECT_EQ(ReadableSize::SizeOn(landscape, c.Size, c.Share), c.Size);
        for (const std::string& text : c.Texts)
            EXPECT_LE(LevelCaption::EstimatedWidth(text, ReadableSize::SizeOn(desktop, c.Size, c.Share)),
                      c.Room)
                << text;
    }
    // A screen of no size leaves a label at its own size.
    EXPECT_EQ(ReadableSize::SizeOn(engine::Screen{0, 0, 96.0f}, 0.3f), 0.3f);
}

TEST(LevelCaptionBand, TheBandClearsTheTopCornersUprightAndTheButtonsRowOnAWideScreen)
{
    const engine::Screen phone{1170, 2532, 480.0f};
    const engine::Screen landscape{2532, 1170, 480.0f};
    // Upright, the caption hangs under the HUD's corners, so its band reaches below them.
    EXPECT_GT(LevelCaption::BandHeight(phone), View::Control::ScreenAnchor::HudCorner(phone).y);
    // On a wide screen it sits between the move counter and the buttons: a shallower band.
    EXPECT_LT(LevelCaption::BandHeight(landscape), View::Control::ScreenAnchor::HudCorner(landscape).y);
    EXPECT_GT(LevelCaption::LineRoom(phone), 8.0f);
    EXPECT_GT(LevelCaption::LineRoom(landscape), 8.0f);
}

} // namespace
