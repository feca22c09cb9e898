#pragma once
// The ease curves of the tween library. Each maps the progress of a pass, 0..1, to the share of
// the way from the start value to the end value; every curve gives 0 at 0, and 1 at 1 except
// Shake and Punch, which end where they began (0).
//
//   Linear
//   In/Out/InOut + Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Bounce, Back (overshoot 1.70158;
//                  InOutBack overshoots 1.70158 * 1.525), Elastic
//   Spring   overshoots the end a little and settles on it
//   Shake    there and back in both directions, ending at the start: 0 -> 1 -> -1 -> 0
//   Punch    a decaying oscillation around the start: starts and ends at 0, first swing to +1

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine
{

enum class EaseKind : std::uint8_t
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Shake,
    Punch,
};

inline constexpr int EaseKindCount = static_cast<int>(EaseKind::Punch) + 1;

/// "InOutSine", "OutBack", ... as written above.
std::string_view ToString(EaseKind kind);
/// The kind named by `name` (as ToString writes it), if any.
std::optional<EaseKind> ParseEaseKind(std::string_view name);

} // namespace engine
