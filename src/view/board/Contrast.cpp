/*
 * Weighs sRGB colours as WCAG 2 does; a partly transparent colour goes through Over first, since
 * the luminance ignores alpha.
 */
#include "view/board/Contrast.h"

#include <algorithm>
#include <cmath>

namespace View::Items
{

namespace
{
float Linear(float channel)
{
    // Clamping keeps the luminance within 0..1 even for overbright channels.
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float RelativeLuminance(engine::Color color)
{
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ContrastRatio(engine::Color a, engine::Color b)
{
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(engine::Color top, engine::Color below)
{
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    // White at alpha 0.25 over black gives 0.25 in each channel, and the result is opaque.
    return engine::Color{top.r * a + below.r * (1.0f - a), top.g * a + below.g * (1.0f - a),
                         top.b * a + below.b * (1.0f - a), 1.0f};
}

} // namespace View::Items
