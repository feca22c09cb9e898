/*
 * Translates ease kinds to their names and back through one table, indexed by the enum's numeric
 * value in one direction and searched in the other.
 */
#include "engine/tween/EaseKind.h"

#include <array>

namespace engine
{
namespace
{

// Must stay in the order of EaseKind: both functions take a name's index as the kind's value.
constexpr std::array<std::string_view, EaseKindCount> Names = {
    "Linear",    "InQuad",     "OutQuad",      "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",     "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine",  "InExpo",       "OutExpo",     "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBounce",   "OutBounce",    "InOutBounce", "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic", "Spring",      "Shake",     "Punch",
};

} // namespace

std::string_view ToString(EaseKind kind)
{
    const auto i = static_cast<std::size_t>(kind);
    // A value outside the enum reads as Linear.
    return i < Names.size() ? Names[i] : std::string_view("Linear");
}

std::optional<EaseKind> ParseEaseKind(std::string_view name)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
    {
        if (Names[i] == name) return static_cast<EaseKind>(i);
    }
    return std::nullopt;
}

} // namespace engine
