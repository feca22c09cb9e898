// The level list's arithmetic: bands per board size, which band a height lies in (stepping over
// levels that do not build), the fling a drag leaves behind, coasting and snapping, and the
// camera zoom between two boards.

#include "view/list/ListGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <optional>
#include <vector>

namespace
{

namespace LG = View::Control::ListGeometry;
using Core::Data::Point;

constexpr float Scaling = 2.0f;

TEST(ListGeometry, BandsTouchEndToStartAndBoundTheList)
{
    // Two 4 x 4 boards: half bands of 1.5 + 4 = 5.5.
    const LG::Bands two = LG::Layout({Point{4, 4}, Point{4, 4}}, Scaling);
    ASSERT_EQ(two.Levels.size(), 2u);
    EXPECT_FLOAT_EQ(two.Levels[0].Start, 0.0f);
    EXPECT_FLOAT_EQ(two.Levels[0].End, 11.0f);
    EXPECT_FLOAT_EQ(two.Levels[1].Start, 11.0f);
    EXPECT_FLOAT_EQ(two.Levels[1].End, 22.0f);
    EXPECT_FLOAT_EQ(two.Levels[0].Centre(), 5.5f);
    EXPECT_FLOAT_EQ(two.Levels[1].Centre(), 16.5f);
    EXPECT_FLOAT_EQ(two.Bottom, 1.5f);
    EXPECT_FLOAT_EQ(two.Top, 20.5f);

    // Only the board's height counts; a one-node board still has the margin's band.
    EXPECT_FLOAT_EQ(LG::HalfHeight(Point{9, 0}, Scaling), 1.5f);
    EXPECT_FLOAT_EQ(LG::HalfHeight(Point{0, 3}, Scaling), 4.5f);
    EXPECT_FLOAT_EQ(LG::HalfHeight(Point{4, 4}, 1.0f), 2.5f);
}

TEST(ListGeometry, LevelsThatDoNotBuildKeepAnEmptyBandInTheirPlace)
{
    const LG::Bands bands = LG::Layout({Point{4, 4}, std::nullopt, Point{4, 4}, std::nullopt}, Scaling);
    ASSERT_EQ(bands.Levels.size(), 4u);
    EXPECT_FALSE(bands.Levels[1].Built);
    EXPECT_FLOAT_EQ(bands.Levels[1].Start, 11.0f);
    EXPECT_FLOAT_EQ(bands.Levels[1].End, 11.0f);
    EXPECT_FLOAT_EQ(bands.Levels[2].Start, 11.0f);
    EXPECT_FLOAT_EQ(bands.Levels[2].Centre(), 16.5f);
    EXPECT_FLOAT_EQ(bands.Top, 20.5f) << "an empty last slot adds nothing";
    EXPECT_TRUE(bands.Any());

    EXPECT_EQ(LG::Neighbour(bands.Levels, 0, +1), 2);
    EXPECT_EQ(LG::Neighbour(bands.Levels, 2, -1), 0);
    EXPECT_EQ(LG::Neighbour(bands.Levels, 2, +1), -1);
    EXPECT_EQ(LG::Neighbour(bands.Levels, 0, -1), -1);

    const LG::Bands none = LG::Layout({std::nullopt, std::nullopt}, Scaling);
    EXPECT_FALSE(none.Any());
    EXPECT_FALSE(LG::Layout({}, Scaling).Any());
    // Bottom above top: the clamp keeps the bottom instead of failing.
    EXPECT_FLOAT_EQ(none.Clamp(-5.0f), 1.5f);
    EXPECT_FLOAT_EQ(none.Clamp(5.0f), 1.5f);
}

TEST(ListGeometry, FindLevelMovesOneBandAtATimeAndStepsOverEmptyOnes)
{
    // Bands [0, 11] [11, 22] (empty at 22) [22, 33].
    const LG::Bands bands = LG::Layout({Point{4, 4}, Point{4, 4}, std::nullopt, Point{4, 4}}, Scaling);
    struct Case
    {
        int selected;
        float y;
        int found;
    };
    const Case cases[] = {
        {0, 5.5f, 0},   // inside
        {0, 11.0f, 0},  // on the shared edge: the selected band keeps it
        {1, 11.0f, 1},  // likewise from the other side
        {0, 11.5f, 1},  // just above: the next band
        {0, 30.0f, 1},  // far above: still one band per call
        {1, 30.0f, 3},  // over the empty slot in one step
        {3, 15.0f, 1},  // down over the empty slot
        {1, 3.0f, 0},   // down
        {0, -4.0f, 0},  // below the first band: nothing lower
        {3, 40.0f, 3},  // above the last band: nothing higher
        {2, 22.0f, 2},  // an empty selection that holds the height stays
        {-1, 3.0f, -1}, // no selection: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(LG::FindLevel(bands.Levels, c.selected, c.y), c.found)
            << "from " << c.selected << " at height " << c.y;

    // Repeated once a frame, the selection walks to the band that holds the height.
    int selected = 0;
    for (int frame = 0; frame < 5; ++frame)
        selected = LG::FindLevel(bands.Levels, selected, 30.0f);
    EXPECT_EQ(selected, 3);
}

TEST(ListGeometry, FlingSpeedIsTheDragsLastStepWithADeadZoneAndACap)
{
    struct Case
    {
        float pixels;
        float speed;
    };
    const Case cases[] = {
        {0.0f, 0.0f},  {4.99f, 0.0f}, {-4.99f, 0.0f},    {5.0f, 0.1f}, {-5.0f, -0.1f},   {25.0f, 0.5f},
        {50.0f, 1.0f}, {80.0f, 1.0f}, {-1000.0f, -1.0f}, {NAN, 0.0f},  {INFINITY, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LG::FlingSpeed(c.pixels), c.speed) << c.pixels << " px";
}

TEST(ListGeometry, CoastingDecaysTwoPercentAStepWithinTheListsBounds)
{
    const LG::Bands bands = LG::Layout({Point{4, 4}, Point{4, 4}}, Scaling);
    // A fast flick moves at most a unit per step.
    LG::CoastState s{5.5f, LG::FlingSpeed(200.0f), 0.0f};
    s = LG::Coast(s, bands);
    EXPECT_FLOAT_EQ(s.Height, 6.5f);
    EXPECT_FLOAT_EQ(s.PanVelocity, 0.98f);
    s = LG::Coast(s, bands);
    EXPECT_FLOAT_EQ(s.Height, 7.48f);

    // Both speeds add; the snapping speed does not decay.
    s = LG::Coast({10.0f, 0.5f, -0.25f}, bands);
    EXPECT_FLOAT_EQ(s.Height, 10.25f);
    EXPECT_FLOAT_EQ(s.MagnetVelocity, -0.25f);

    // The list stops at its ends but keeps its speed, which decays away.
    s = LG::Coast({20.0f, 1.0f, 0.0f}, bands);
    EXPECT_FLOAT_EQ(s.Height, 20.5f);
    s = LG::Coast({2.0f, -1.0f, 0.0f}, bands);
    EXPECT_FLOAT_EQ(s.Height, 1.5f);

    // Left alone, a flick comes below the snapping speed after a number of steps, not forever.
    LG::CoastState fling{5.5f, 1.0f, 0.0f};
    int steps = 0;
    while (std::abs(fling.PanVelocity) > LG::SnapSpeed)
    {
        fling = LG::Coast(fling, bands);
        ++steps;
    }
    EXPECT_EQ(steps, 60); // 0.98^60 = 0.298
}

TEST(ListGeometry, SnappingPullsFivePercentOfTheDistanceAndSettles)
{
    const LG::Bands bands = LG::Layout({Point{4, 4}, Point{4, 4}}, Scaling);
    EXPECT_FLOAT_EQ(LG::Magnet(7.5f, 5.5f), -0.1f);
    EXPECT_FLOAT_EQ(LG::Magnet(3.5f, 5.5f), 0.1f);
    EXPECT_FLOAT_EQ(LG::Magnet(5.5f, 5.5f), 0.0f);

    LG::CoastState s{9.0f, 0.0f, 0.0f};
    for (int step = 0; step < 200; ++step)
    {
        s.MagnetVelocity = LG::Magnet(s.Height, bands.Levels[0].Centre());
        s = LG::Coast(s, bands);
    }
    EXPECT_NEAR(s.Height, 5.5f, 1e-3f);
}

TEST(ListGeometry, ZoomEasesBetweenTheTwoBoardsFits)
{
    struct Case
    {
        float offCentre;
        float gap;
        float zoom;
    };
    const Case cases[] = {
        {0.0f, 11.0f, 4.0f},  // on centre: the selected board's fit
        {5.5f, 11.0f, 6.0f},  // half way: half way, in-out sine
        {-5.5f, 11.0f, 6.0f}, // either side
        {11.0f, 11.0f, 8.0f}, // a whole gap away: the neighbour's fit
        {30.0f, 11.0f, 8.0f}, // beyond it: no further
        {3.0f, 0.0f, 4.0f},   // no neighbour (an end of the list)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LG::Zoom(4.0f, 8.0f, c.offCentre, c.gap), c.zoom, 1e-5f)
            << c.offCentre << " of " << c.gap;
    EXPECT_NEAR(LG::Zoom(4.0f, 8.0f, 2.75f, 11.0f),
                4.0f + 4.0f * (1.0f - std::cos(3.14159265f / 4.0f)) / 2.0f, 1e-5f);
}

} // namespace

// The board at the list's centre keeps clear of the veil in the top corner: the camera size at
// which it passes beside it or below it, whichever shows it larger. On a 1170 x 2532 phone a
// veil 400 x 350 pixels leaves 370 pixels across and 1832 up; at size s a pixel is 2 s / 2532.
TEST(ListGeometry, TheCentreBoardPassesBesideOrBelowTheCornerVeil)
{
    using LG::ClearOfCorner;
    using LG::Extent;
    const Extent phone{1170.0f, 2532.0f};
    const Extent veil{400.0f, 350.0f};
    struct Case
    {
        Extent Board;
        float Size;
    };
    const Case cases[] = {
        // Narrow: it fits between the veils at a small size (beside).
        {{4.0f, 30.0f}, std::min(4.0f * 2532.0f / (2.0f * 370.0f), 30.0f * 2532.0f / (2.0f * 1832.0f))},
        // Wide and flat: below the veil is the larger view.
        {{20.0f, 4.0f}, 4.0f * 2532.0f / (2.0f * 1832.0f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClearOfCorner(c.Board, veil, phone), c.Size, 1e-3f)
            << c.Board.Width << "x" << c.Board.Height;
    // A veil as wide as half the screen leaves no room beside it: below it is the only way.
    EXPECT_NEAR(ClearOfCorner({4.0f, 8.0f}, {585.0f, 350.0f}, phone), 8.0f * 2532.0f / (2.0f * 1832.0f),
                1e-3f);
    // No room either way: nothing to keep clear of (the plain fit stands).
    EXPECT_EQ(ClearOfCorner({4.0f, 8.0f}, {585.0f, 1266.0f}, phone), 0.0f);
}
