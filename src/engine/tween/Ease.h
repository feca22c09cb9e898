#pragma once
// The ease curves (see EaseKind.h). Inline, because the tween update evaluates one per live
// tween per frame.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/tween/EaseKind.h"

namespace engine::Ease
{

inline constexpr float BackOvershoot = 1.70158f;

#if defined(__GNUC__)
#define QUORLET_EASE_INLINE inline __attribute__((always_inline))
#else
#define QUORLET_EASE_INLINE inline
#endif

/// sin(pi * x) for x in [-0.5, 0.5], to float precision (odd Taylor series to x^11; the first
/// term left out is below 6e-8), cheaper than the library call in the tween update's loop.
/// The polynomial is evaluated in pairs (Estrin's scheme) to keep its dependency chain short.
QUORLET_EASE_INLINE float SinPiSmall(float x)
{
    const float u = x * 3.14159265358979323846f;
    const float u2 = u * u;
    const float u4 = u2 * u2;
    const float u8 = u4 * u4;
    const float a = 1.0f - u2 * (1.0f / 6.0f);
    const float b = 1.0f / 120.0f - u2 * (1.0f / 5040.0f);
    const float c = 1.0f / 362880.0f - u2 * (1.0f / 39916800.0f);
    return u * (a + u4 * b + u8 * c);
}

inline float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// The eased share for progress `t` (clamped to 0..1).
QUORLET_EASE_INLINE float Evaluate(EaseKind kind, float t)
{
    constexpr float pi = 3.14159265358979323846f;
    if (!(t > 0.0f)) t = 0.0f; // also catches NaN
    if (t > 1.0f) t = 1.0f;
    switch (kind)
    {
    case EaseKind::Linear:
        return t;

    case EaseKind::InQuad:
        return t * t;
    case EaseKind::OutQuad:
        return t * (2.0f - t);
    case EaseKind::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);

    case EaseKind::InCubic:
        return t * t * t;
    case EaseKind::OutCubic:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case EaseKind::InOutCubic:
    {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }

    case EaseKind::InQuart:
        return t * t * t * t;
    case EaseKind::OutQuart:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case EaseKind::InOutQuart:
    {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }

    case EaseKind::InQuint:
        return t * t * t * t * t;
    case EaseKind::OutQuint:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case EaseKind::InOutQuint:
    {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 16.0f * u * u * u * u * u;
    }

    // 1 - cos(pi t / 2) = 1 - sin(pi (1 - t) / 2); sin(pi t / 2); (1 - cos(pi t)) / 2.
    case EaseKind::InSine:
        return 1.0f - SinPiSmall(0.5f * (1.0f - t));
    case EaseKind::OutSine:
        return SinPiSmall(0.5f * t);
    case EaseKind::InOutSine:
        return 0.5f + 0.5f * SinPiSmall(t - 0.5f);

    case EaseKind::InExpo:
        return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::exp2(10.0f * t - 10.0f));
    case EaseKind::OutExpo:
        return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : 1.0f - std::exp2(-10.0f * t));
    case EaseKind::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;

    case EaseKind::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EaseKind::OutCirc:
    {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case EaseKind::InOutCirc:
        if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
        {
            const float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
        }

    case EaseKind::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case EaseKind::OutBounce:
        return OutBounce(t);
    case EaseKind::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;

    case EaseKind::InBack:
    {
        constexpr float c1 = BackOvershoot, c3 = c1 + 1.0f;
        return c3 * t * t * t - c1 * t * t;
    }
    case EaseKind::OutBack:
    {
        constexpr float c1 = BackOvershoot, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case EaseKind::InOutBack:
    {
        constexpr float c2 = BackOvershoot * 1.525f;
        if (t < 0.5f) return (4.0f * t * t * ((c2 + 1.0f) * 2.0f * t - c2)) * 0.5f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
    }

    case EaseKind::InElastic:
    {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float c4 = 2.0f * pi / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    }
    case EaseKind::OutElastic:
    {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float c4 = 2.0f * pi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    case EaseKind::InOutElastic:
    {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float c5 = 2.0f * pi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c5);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                        : (std::exp2(-20.0f * t + 10.0f) * s) * 0.5f + 1.0f;
    }

    case EaseKind::Spring:
    {
        // A sine whose frequency rises while its amplitude decays, on top of the straight way,
        // stretched so that it overshoots early and lands exactly on 1.
        const float u = 1.0f - t;
        return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
    }
    case EaseKind::Shake:
        return t >= 1.0f ? 0.0f : std::sin(2.0f * pi * t);
    case EaseKind::Punch:
    {
        // Three swings of a sine under a quadratic decay; 1.18 makes the first swing reach +1.
        if (t >= 1.0f) return 0.0f;
        const float u = 1.0f - t;
        return 1.18f * std::sin(6.0f * pi * t) * u * u;
    }
    }
    return t;
}

/// out[i] = Evaluate(kind, in[i]) for a run of tweens that share one curve; every in[i] must
/// lie in 0..1 already. The common curves get branch-free loops that the compiler turns into
/// vector code.
template <class Curve>
QUORLET_EASE_INLINE void EvaluateEach(const float* __restrict in, float* __restrict out, std::size_t n,
                                      Curve curve)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = curve(in[i]);
}

inline void EvaluateRange(EaseKind kind, const float* in, float* out, std::size_t n)
{
    auto each = [&](auto curve) { EvaluateEach(in, out, n, curve); };
    switch (kind)
    {
    case EaseKind::Linear:
        each([](float t) { return t; });
        return;
    case EaseKind::InQuad:
        each([](float t) { return t * t; });
        return;
    case EaseKind::OutQuad:
        each([](float t) { return t * (2.0f - t); });
        return;
    case EaseKind::InCubic:
        each([](float t) { return t * t * t; });
        return;
    case EaseKind::OutCubic:
        each(
            [](float t)
            {
                const float u = 1.0f - t;
                return 1.0f - u * u * u;
            });
        return;
    case EaseKind::InSine:
        each([](float t) { return 1.0f - SinPiSmall(0.5f * (1.0f - t)); });
        return;
    case EaseKind::OutSine:
        each([](float t) { return SinPiSmall(0.5f * t); });
        return;
    case EaseKind::InOutSine:
        each([](float t) { return 0.5f + 0.5f * SinPiSmall(t - 0.5f); });
        return;
    default:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Evaluate(kind, in[i]);
        return;
    }
}

} // namespace engine::Ease
