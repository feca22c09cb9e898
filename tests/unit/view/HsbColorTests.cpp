// The HSB conversions, compared bit for bit: the dark colours of the board come from them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "view/board/HsbColor.h"

using engine::Color;
using Utility::HsbColor;

namespace
{

// One row of the colour-to-HSB table. The name goes into the failure trace, so a mismatch in the
// shared loop can be tied to its input.
struct FromCase
{
    const char* name;
    Color color;
    HsbColor expected;
};

// Pins the constant by its bits, since a decimal literal this small is easy to get wrong. The
// pattern 64 is a subnormal float, 64 * 2^-149 or about 9e-44, which is why it lies above zero yet
// under 1e-43.
TEST(HsbColor, ToleranceIsTheFloatWithBitPattern64)
{
    EXPECT_EQ(std::bit_cast<std::int32_t>(HsbColor::Tolerance), 64);
    EXPECT_GT(HsbColor::Tolerance, 0.0f);
    EXPECT_LT(HsbColor::Tolerance, 1e-43f);
}

TEST(HsbColor, FromColorTable)
{
    // Hue is a fraction of a full turn. The expected values multiply degrees by the float
    // 0.0027777778f instead of dividing by 360, because the checks below are exact and another way
    // of rounding could differ in the last bit. Red-orange, for example, is 30 degrees, about
    // 0.0833.
    const FromCase cases[] = {
        {"black keeps its alpha", {0, 0, 0, 0.25f}, {0, 0, 0, 0.25f}},
        {"negative channels count as black", {-1, -0.5f, -2, 1}, {0, 0, 0, 1}},
        {"grey has no hue or saturation", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"white", {1, 1, 1, 1}, {0, 0, 1, 1}},
        {"red", {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"yellow through the green branch", {1, 1, 0, 1}, {60.0f * 0.0027777778f, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {120.0f * 0.0027777778f, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}, {240.0f * 0.0027777778f, 1, 1, 1}},
        {"magenta: red is max, blue above green", {1, 0, 1, 1}, {300.0f * 0.0027777778f, 1, 1, 1}},
        {"red-orange", {1, 0.5f, 0, 0.5f}, {30.0f * 0.0027777778f, 1, 1, 0.5f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const HsbColor hsb = HsbColor::FromColor(c.color);
        EXPECT_EQ(hsb.H, c.expected.H);
        EXPECT_EQ(hsb.S, c.expected.S);
        EXPECT_EQ(hsb.B, c.expected.B);
        EXPECT_EQ(hsb.A, c.expected.A);
    }
}

TEST(HsbColor, ToColorTable)
{
    struct ToCase
    {
        const char* name;
        HsbColor hsb;
        Color expected;
    };
    // The rows cover both ends of the hue range and the clamping. For half saturation green the
    // weaker channels are 1 * (1 - 0.5) = 0.5. Brightness 2 is cut to 1 while alpha 3 comes back
    // as 3.
    const ToCase cases[] = {
        {"no saturation is grey", {0.3f, 0, 0.4f, 0.7f}, {0.4f, 0.4f, 0.4f, 0.7f}},
        {"grey brightness clamped", {0, 0, 1.5f, 1}, {1, 1, 1, 1}},
        {"hue 0 is red", {0, 1, 1, 1}, {1, 0, 0, 1}},
        {"hue 1 is red as well", {1, 1, 1, 1}, {1, 0, 0, 1}},
        {"just above a full turn is black", {1.0001f, 1, 1, 1}, {0, 0, 0, 1}},
        {"a negative hue falls in the first sector", {-0.1f, 1, 1, 1}, {1, 0, 0, 1}},
        {"half saturation green", {1.0f / 3.0f, 0.5f, 1, 1}, {0.5f, 1, 0.5f, 1}},
        {"channels clamped, alpha passed through", {0.5f, 1, 2, 3}, {0, 1, 1, 3}},
        {"negative brightness clamps to black", {0.2f, 1, -1, -0.5f}, {0, 0, 0, -0.5f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Color color = HsbColor::ToColor(c.hsb);
        // Red, green and blue may differ by a few units in the last place, as a hue such as 1/3 is
        // already rounded; alpha must match exactly.
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_EQ(color.a, c.expected.a);
    }
}

} // namespace
