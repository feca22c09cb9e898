/*
 * Converts between RGB and hue, saturation and brightness, and blends colours in that space. Hue
 * is stored as a fraction of a turn in 0..1 and handled in degrees inside the calculations. Alpha
 * passes through the conversions unchanged. Greys have no hue, and black has no saturation either,
 * so the conversions and the blend treat these as special cases.
 */
#include "view/board/HsbColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Utility
{

namespace
{
// The float whose bit pattern is the integer 64 (a denormal): the comparisons' tolerance. The
// browser build's C++ library has no std::bit_cast, so the bits are copied by hand.
float FloatFromBits(std::int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

const float HsbColor::Tolerance = FloatFromBits(64);

namespace
{

bool Equal(float x, float y)
{
    // The tolerance is so tiny that colour-sized values pass only when they are identical; the
    // strict comparison needs it above zero for equal values to match.
    return std::fabs(x - y) < HsbColor::Tolerance;
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float LerpFloat(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

// Degrees from `a` towards `b` the short way round, by `t` in 0..1.
float LerpAngle(float a, float b, float t)
{
    // From 350 to 10 degrees the difference is -340, which wraps to 20, so halfway lies at 360
    // rather than at 180.
    float delta = b - a;
    while (delta < 0.0f)
        delta += 360.0f;
    while (delta >= 360.0f)
        delta -= 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

void AppendFloat(std::string& out, float value)
{
    // Nine significant digits read back to the same float; the browser build's C++ library has
    // no floating-point to_chars.
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    if (length > 0) out.append(buffer, static_cast<std::size_t>(length));
}

} // namespace

HsbColor::HsbColor(engine::Color color) : HsbColor(FromColor(color)) {}

HsbColor HsbColor::FromColor(engine::Color color)
{
    const float r = color.r;
    const float g = color.g;
    const float b = color.b;
    const float max = std::max(r, std::max(g, b));
    // Black leaves here before the division by max below; the negated test also catches a NaN
    // maximum.
    if (!(max > 0.0f)) return {0.0f, 0.0f, 0.0f, color.a};
    const float min = std::min(r, std::min(g, b));
    const float d = max - min;

    float hue = 0.0f;
    // A grey has d = 0, so its hue stays 0 and nothing is divided by it.
    if (max > min)
    {
        // Green is tested first, so yellow (1, 1, 0) takes this branch: -1 * 60 + 120 = 60
        // degrees.
        if (Equal(g, max))
            hue = (b - r) / d * 60.0f + 120.0f;
        else if (Equal(b, max))
            hue = (r - g) / d * 60.0f + 240.0f;
        else
        {
            // For (1, 0, 0.5) this gives -30, which the next step turns into 330.
            hue = (g - b) / d * 60.0f;
            if (b > g) hue += 360.0f;
        }
        if (hue < 0.0f) hue += 360.0f;
    }
    // The factor is 1/360. Brightness is not clamped, so an overbright colour keeps a B above 1
    // until ToColor limits it.
    return {hue * 0.0027777778f, d / max, max, color.a};
}

engine::Color HsbColor::ToColor(HsbColor hsb)
{
    if (Equal(hsb.S, 0.0f))
    {
        const float v = Clamp01(hsb.B);
        return {v, v, v, hsb.A};
    }
    const float h = hsb.H * 360.0f;
    const float value = hsb.B;
    const float c = value * hsb.S;
    // m is the lowest channel and c the span above it. At 30 degrees with S and B at 1, c is 1 and
    // m is 0, giving (1, 0.5, 0).
    const float m = value - c;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    if (h < 60.0f)
    {
        r = value;
        g = m + c * h / 60.0f;
        b = m;
    }
    else if (h < 120.0f)
    {
        r = m + c * (120.0f - h) / 60.0f;
        g = value;
        b = m;
    }
    else if (h < 180.0f)
    {
        r = m;
        g = value;
        b = m + c * (h - 120.0f) / 60.0f;
    }
    else if (h < 240.0f)
    {
        r = m;
        g = m + c * (240.0f - h) / 60.0f;
        b = value;
    }
    else if (h < 300.0f)
    {
        r = m + c * (h - 240.0f) / 60.0f;
        g = m;
        b = value;
    }
    else if (h <= 360.0f)
    {
        r = value;
        g = m;
        b = m + c * (360.0f - h) / 60.0f;
    }
    // Above a full turn (or NaN): black.
    return {Clamp01(r), Clamp01(g), Clamp01(b), hsb.A};
}

std::string HsbColor::ToString() const
{
    std::string text = "H:";
    AppendFloat(text, H);
    text += " S:";
    AppendFloat(text, S);
    text += " B:";
    AppendFloat(text, B);
    return text;
}

HsbColor HsbColor::Lerp(HsbColor a, HsbColor b, float t)
{
    float h = 0.0f;
    float s = 0.0f;
    // Black's hue and saturation carry no information, so the other colour's are used throughout
    // and only brightness and alpha blend.
    if (Equal(a.B, 0.0f))
    {
        h = b.H;
        s = b.S;
    }
    else if (Equal(b.B, 0.0f))
    {
        h = a.H;
        s = a.S;
    }
    else
    {
        s = LerpFloat(a.S, b.S, t);
        // A grey end has no real hue; blending from its stored 0 would sweep through unrelated
        // colours.
        if (Equal(a.S, 0.0f))
            h = b.H;
        else if (Equal(b.S, 0.0f))
            h = a.H;
        else
        {
            float angle = LerpAngle(a.H * 360.0f, b.H * 360.0f, t);
            // LerpAngle can leave the 0..360 range: 350 towards 10 at t = 0.75 gives 365, stored
            // as 5 / 360.
            while (angle < 0.0f)
                angle += 360.0f;
            while (angle > 360.0f)
                angle -= 360.0f;
            h = angle / 360.0f;
        }
    }
    return {h, s, LerpFloat(a.B, b.B, t), LerpFloat(a.A, b.A, t)};
}

} // namespace Utility
