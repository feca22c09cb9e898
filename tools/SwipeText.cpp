/*
 * Converts a swipe to X,Y,DIR text and back; Parse cuts at the first two commas and returns
 * nothing if any of the three parts is bad.
 */
#include "SwipeText.h"

#include <charconv>
#include <cstdint>

#include "core/data/DirectionExtensions.h"

namespace Tools
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;

namespace
{

// A whole decimal integer, with an optional minus sign, that fits 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12a"
    // reads 12 but is refused, and 3000000000 fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<Core::Data::PointDir> SwipeText::Parse(std::string_view text)
{
    const auto first = text.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto x = ParseInt(text.substr(0, first));
    const auto y = ParseInt(text.substr(first + 1, second - first - 1));
    // Takes all that follows the second comma, so "1,2,Up,3" looks for a direction called "Up,3".
    const auto dir = DirectionExtensions::Parse(text.substr(second + 1));
    if (!x || !y || !dir || *dir == Direction::None) return std::nullopt;
    return Core::Data::PointDir({*x, *y}, *dir);
}

std::string SwipeText::Format(const Core::Data::PointDir& swipe)
{
    return std::to_string(swipe.Point.x) + "," + std::to_string(swipe.Point.y) + "," +
           std::string(DirectionExtensions::ToString(swipe.Direction));
}

} // namespace Tools
