#pragma once

#include <cstdint>

namespace Core::Data
{

// The direction flags a completed swipe is reported with by the gesture recogniser.
// A swipe sets exactly one flag in practice, but callers treat the value as a set:
// DirectionExtensions::ToDirection picks the first of Left, Right, Up, Down that is set.
enum class SwipeDirection : std::uint32_t
{
    None = 0,
    Left = 1u << 0,
    Right = 1u << 1,
    Up = 1u << 2,
    Down = 1u << 3,
    UpLeft = 1u << 4,
    UpRight = 1u << 5,
    DownLeft = 1u << 6,
    DownRight = 1u << 7,

    Horizontal = Left | Right,
    Vertical = Up | Down,
    Cardinal = Horizontal | Vertical,
    Diagonal = UpLeft | UpRight | DownLeft | DownRight,
    All = Cardinal | Diagonal,
};

constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b)
{
    return static_cast<SwipeDirection>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr SwipeDirection operator&(SwipeDirection a, SwipeDirection b)
{
    return static_cast<SwipeDirection>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// True when any flag of `flags` is in `set`.
constexpr bool HasAny(SwipeDirection set, SwipeDirection flags)
{
    return (set & flags) != SwipeDirection::None;
}

} // namespace Core::Data
