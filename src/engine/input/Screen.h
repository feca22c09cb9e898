#pragma once

namespace engine
{

// The drawable area the game sees, in pixels, and the display's density. Platforms update it
// when the window or the page is resized; the camera takes its aspect from it and the gesture
// recognisers turn centimetres into pixels with Dpi.
struct Screen
{
    // Used when a platform cannot tell (a headless run, a display that reports nothing).
    static constexpr float DefaultDpi = 160.0f;

    int Width = 720;
    int Height = 1280;
    float Dpi = DefaultDpi;

    float PixelsPerCentimetre() const { return Dpi / 2.54f; }
    float Aspect() const
    {
        return Height > 0 ? static_cast<float>(Width) / static_cast<float>(Height) : 1.0f;
    }
};

} // namespace engine
