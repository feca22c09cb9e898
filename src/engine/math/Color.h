/*
 * Holds a colour as four floats with arithmetic that works on each channel alike, alpha included.
 * Nothing is clamped, so sums and products may leave 0..1.
 */
#pragma once
// RGBA colour with floating-point channels, nominally 0..1 (materials, sprites, text labels).

namespace engine
{

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    /// From 8-bit channels, each divided by 255 (the designers' notation).
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255)
    {
        // FromBytes(255, 51, 0) gives (1, 0.2, 0, 1). Values outside 0..255 are scaled just the
        // same.
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
    }

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Alpha is scaled too: White() * 0.5f is half transparent, so follow with WithAlpha(1) to
    // darken only.
    friend constexpr Color operator*(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
    friend constexpr Color operator*(float f, Color c) { return c * f; }
    friend constexpr Color operator+(Color x, Color y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y)
    {
        // Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channels are compared exactly, with no tolerance for rounding.
    friend constexpr bool operator==(Color, Color) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
