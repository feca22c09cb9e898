// The ease curves: end points, known mid points, and the shapes of spring, shake and punch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/EaseKind.h"

namespace
{

using engine::EaseKind;
using engine::Ease::Evaluate;

// Checks the scalar easing function at its end points, at mid points taken from a table and by the
// shape of its curves, then holds the range version to the scalar one. The loops over
// EaseKindCount cast each integer to a kind, so they rely on the kinds being numbered from zero
// without gaps. Spring, shake and punch have no row in the table and are judged by sampling.
struct MidPoint
{
    EaseKind kind;
    float half; // value at 0.5
};

// Values at t = 0.5 worked out by hand from the curves' definitions.
const MidPoint MidPoints[] = {
    {EaseKind::Linear, 0.5f},       {EaseKind::InQuad, 0.25f},         {EaseKind::OutQuad, 0.75f},
    {EaseKind::InOutQuad, 0.5f},    {EaseKind::InCubic, 0.125f},       {EaseKind::OutCubic, 0.875f},
    {EaseKind::InOutCubic, 0.5f},   {EaseKind::InQuart, 0.0625f},      {EaseKind::OutQuart, 0.9375f},
    {EaseKind::InOutQuart, 0.5f},   {EaseKind::InQuint, 0.03125f},     {EaseKind::OutQuint, 0.96875f},
    {EaseKind::InOutQuint, 0.5f},   {EaseKind::InSine, 0.2928932f},    {EaseKind::OutSine, 0.7071068f},
    {EaseKind::InOutSine, 0.5f},    {EaseKind::InExpo, 0.03125f},      {EaseKind::OutExpo, 0.96875f},
    {EaseKind::InOutExpo, 0.5f},    {EaseKind::InCirc, 0.1339746f},    {EaseKind::OutCirc, 0.8660254f},
    {EaseKind::InOutCirc, 0.5f},    {EaseKind::InBounce, 0.234375f},   {EaseKind::OutBounce, 0.765625f},
    {EaseKind::InOutBounce, 0.5f},  {EaseKind::InBack, -0.0876975f},   {EaseKind::OutBack, 1.0876975f},
    {EaseKind::InOutBack, 0.5f},    {EaseKind::InElastic, -0.015625f}, {EaseKind::OutElastic, 1.015625f},
    {EaseKind::InOutElastic, 0.5f},
};

TEST(Ease, EveryCurveRunsFromZeroToOneExceptShakeAndPunch)
{
    for (int i = 0; i < engine::EaseKindCount; ++i)
    {
        const auto kind = static_cast<EaseKind>(i);
        SCOPED_TRACE(engine::ToString(kind));
        EXPECT_NEAR(Evaluate(kind, 0.0f), 0.0f, 1e-6f);
        // Shake and punch come back to where they began, so they end at 0 and not at 1.
        const bool returns = kind == EaseKind::Shake || kind == EaseKind::Punch;
        EXPECT_NEAR(Evaluate(kind, 1.0f), returns ? 0.0f : 1.0f, 1e-6f);
        // Out of range and NaN progress are clamped.
        EXPECT_EQ(Evaluate(kind, -3.0f), Evaluate(kind, 0.0f));
        EXPECT_EQ(Evaluate(kind, 7.0f), Evaluate(kind, 1.0f));
        // NaN equals nothing, itself included, so this fails if a NaN comes through instead of the
        // start value.
        EXPECT_EQ(Evaluate(kind, std::nanf("")), Evaluate(kind, 0.0f));
        EXPECT_EQ(engine::ParseEaseKind(engine::ToString(kind)), kind);
    }
    EXPECT_EQ(engine::ParseEaseKind("easeOutBack"), std::nullopt);
}

TEST(Ease, MidPointsMatchTheCurvesDefinitions)
{
    for (const MidPoint& m : MidPoints)
    {
        EXPECT_NEAR(Evaluate(m.kind, 0.5f), m.half, 2e-6f) << engine::ToString(m.kind);
    }
    EXPECT_NEAR(Evaluate(EaseKind::InOutSine, 0.25f), 0.1464466f, 1e-6f);
    // The sine of a third of a quarter turn, 30 degrees, is 0.5. The line above is (1 - cos(45
    // degrees)) / 2 = 0.1464466.
    EXPECT_NEAR(Evaluate(EaseKind::OutSine, 1.0f / 3.0f), 0.5f, 1e-6f);
}

TEST(Ease, BackAndElasticOvershootButInOutStaysSymmetric)
{
    for (float t = 0.05f; t < 1.0f; t += 0.05f)
    {
        EXPECT_NEAR(Evaluate(EaseKind::InOutSine, t) + Evaluate(EaseKind::InOutSine, 1 - t), 1.0f, 1e-6f);
        // The in curve is the out curve turned by half a circle: at t = 0.5, -0.0876975 = 1 -
        // 1.0876975.
        EXPECT_NEAR(Evaluate(EaseKind::InBack, t), 1.0f - Evaluate(EaseKind::OutBack, 1.0f - t), 1e-5f);
    }
    float maxOutBack = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f)
        maxOutBack = std::max(maxOutBack, Evaluate(EaseKind::OutBack, t));
    // With u = t - 1 the curve is 1 + 2.70158u^3 + 1.70158u^2. Its slope is zero near u = -0.42,
    // so at t = 0.58 it reaches about 1 - 0.2 + 0.3 = 1.1.
    EXPECT_NEAR(maxOutBack, 1.1f, 0.005f); // the 1.70158 overshoot peaks at 10 %
}

TEST(Ease, SpringOvershootsAndSettles)
{
    float peak = 0.0f;
    float lastTenthSpread = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f)
    {
        const float v = Evaluate(EaseKind::Spring, t);
        peak = std::max(peak, v);
        // The distance from 1 is taken on either side, so a late undershoot counts as much as an
        // overshoot.
        if (t > 0.9f) lastTenthSpread = std::max(lastTenthSpread, std::fabs(v - 1.0f));
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.5f);
    EXPECT_LT(lastTenthSpread, 0.02f);
}

TEST(Ease, ShakeGoesThereAndBackBothWays)
{
    const float expected[] = {0, 1, 0, -1, 0};
    for (int i = 0; i <= 4; ++i)
    {
        EXPECT_NEAR(Evaluate(EaseKind::Shake, i * 0.25f), expected[i], 1e-5f) << i;
    }
}

TEST(Ease, PunchIsADecayingOscillationAroundTheStart)
{
    float firstPeak = 0.0f;
    float lateSwing = 0.0f;
    int signChanges = 0;
    float previous = 0.0f;
    for (float t = 0.001f; t < 1.0f; t += 0.001f)
    {
        const float v = Evaluate(EaseKind::Punch, t);
        // The signed value is used here, so the first swing has to go upwards; the late swing
        // below may go either way.
        if (t < 1.0f / 6.0f) firstPeak = std::max(firstPeak, v);
        if (t > 2.0f / 3.0f) lateSwing = std::max(lateSwing, std::fabs(v));
        // Zero counts as positive. The first samples are left out because previous still holds its
        // starting zero or has barely moved from it.
        if ((v < 0) != (previous < 0) && t > 0.002f) ++signChanges;
        previous = v;
    }
    EXPECT_NEAR(firstPeak, 1.0f, 0.02f);
    EXPECT_LT(lateSwing, 0.15f);
    EXPECT_GE(signChanges, 4);
}

TEST(Ease, TheVectorisedRunsAgreeWithTheScalarCurve)
{
    std::vector<float> in;
    // Gives 201 points with both ends exact. That is no multiple of 4 or 8, so a loop working in
    // groups of that size has a remainder to handle.
    for (int i = 0; i <= 200; ++i)
        in.push_back(static_cast<float>(i) / 200.0f);
    std::vector<float> out(in.size());
    for (int k = 0; k < engine::EaseKindCount; ++k)
    {
        const auto kind = static_cast<EaseKind>(k);
        engine::Ease::EvaluateRange(kind, in.data(), out.data(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_NEAR(out[i], Evaluate(kind, in[i]), 1e-6f) << engine::ToString(kind) << " at " << in[i];
        }
    }
}

} // namespace
