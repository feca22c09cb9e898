#pragma once
// A colour as hue, saturation and brightness (the HSV model), with alpha carried along.
//
//   HsbColor(h, s, b[, a])      hue as a fraction of a full turn (0 and 1 are red), all in 0..1
//   HsbColor(color) / FromColor  from RGBA
//   ToColor(hsb) / hsb.ToColor() to RGBA; every RGB channel clamped to 0..1, alpha passed through
//   ToString()                   "H:<h> S:<s> B:<b>" (alpha left out)
//   Lerp(a, b, t)                hue the short way round; a black end takes the other's hue
//
// The conversions are exact: every "equals" in them is |x - y| < Tolerance, a float whose bit
// pattern is the integer 64 (about 9e-44), so in practice an exact comparison. The colourisers
// darken a colour by converting it here and back, and a node's dark colour must come out the
// same on every platform, so this code is built without fast-math or contracted multiply-adds.

#include <string>

#include "engine/math/Color.h"

namespace Utility
{

struct HsbColor
{
    // 64 times the smallest positive denormal float.
    static const float Tolerance;

    float H = 0.0f;
    float S = 0.0f;
    float B = 0.0f;
    float A = 1.0f;

    constexpr HsbColor() = default;
    constexpr HsbColor(float h, float s, float b, float a = 1.0f) : H(h), S(s), B(b), A(a) {}
    explicit HsbColor(engine::Color color);

    static HsbColor FromColor(engine::Color color);
    static engine::Color ToColor(HsbColor hsb);
    engine::Color ToColor() const { return ToColor(*this); }

    std::string ToString() const;

    // `t` is clamped to 0..1.
    static HsbColor Lerp(HsbColor a, HsbColor b, float t);

    friend constexpr bool operator==(HsbColor, HsbColor) = default;
};

} // namespace Utility
