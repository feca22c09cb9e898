#pragma once

#include <cstddef>

namespace engine
{

// The keys the game and its tools look at. Platforms map their own key codes onto these;
// keys without a mapping are ignored. Escape doubles as the phone's back key.
enum class KeyCode
{
    None = 0,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Shift, // either shift key
    Count,
};

constexpr std::size_t KeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// The escape key is the back key of a phone.
constexpr KeyCode BackKey = KeyCode::Escape;

} // namespace engine
