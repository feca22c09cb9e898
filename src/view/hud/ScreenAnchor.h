#pragma once

#include "engine/input/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace View::Control
{

// Places its object at a point of the screen, so that the heads-up display fits any screen:
// the HUD, the buttons, the tips and their labels hang below anchors, never at fixed pixels.
//
// The point is Anchor within the screen's safe area (the screen less SafeMargin on every side;
// (0, 0) its bottom-left corner, (1, 1) its top-right), moved by Offset in HUD units. One HUD
// unit is the smaller of a tenth of the screen's width and a sixteenth of its height, so ten
// units always fit across a phone held upright and the HUD does not balloon on a wide desktop
// window; but never less than MinUnitCm on the display (a button is one unit across, and a
// finger needs that much on a phone turned on its side) while eight units still fit up the
// screen and ten across. The anchor also scales its object to one HUD unit, so everything below
// it is laid out in HUD units and keeps its proportions on every screen.
//
//   World   in front of the main camera at Depth (just past its near plane, so the HUD stays in
//           front of the boards), facing it, one HUD unit wide per local unit;
//           the camera's zoom does not change the HUD's size on screen
//   Canvas  on a screen-space canvas: local position in pixels, scaled so that one local unit
//           is a pixel of a 720-pixel-wide reference screen
//
// An anchor may name a second place for screens wider than tall (WideAnchor, WideOffset): a
// piece that sits below the board on a phone held upright goes beside it on a landscape one.
//
// The anchor follows the screen and the camera at the end of every frame, after the camera's
// zoom tween has stepped, so the HUD never lags a frame behind.
class ScreenAnchor : public engine::Component
{
public:
    enum class Space
    {
        World,
        Canvas,
    };

    static constexpr float UnitsAcross = 10.0f;
    static constexpr float UnitsTall = 16.0f;
    static constexpr float ReferencePixelsPerUnit = 72.0f; // a 720-pixel-wide screen
    static constexpr float MinUnitCm = 0.7f;
    static constexpr float MinUnitsTall = 8.0f;

    engine::Vector2 Anchor{0.5f, 0.5f};
    engine::Vector2 Offset{0.0f, 0.0f};
    // The place on a screen wider than tall, when it differs.
    std::optional<engine::Vector2> WideAnchor;
    engine::Vector2 WideOffset{0.0f, 0.0f};
    float Depth = 2.0f;
    Space Mode = Space::World;
    // When above 0: the height in HUD units of what hangs below the anchor (a panel centred on
    // it); a screen too short for it scales it down to fit, a tall one leaves it at one unit.
    float FitUnitsTall = 0.0f;

    // The HUD's corner pieces (the move display and the buttons at the top, the robot at the
    // bottom) stay within this many HUD units of the safe area's corners; the camera frames a
    // board in play clear of these corners.
    // The top right corner holds three buttons of at least 48 CSS pixels to press: 4.2 units.
    static constexpr float HudCornerWidth = 4.2f;
    static constexpr float HudCornerHeight = 2.3f;

    // The layout arithmetic, in screen pixels from the bottom-left corner.
    static float SafeMargin(const engine::Screen& screen);
    // The size of each HUD corner in pixels from the screen's edges, safe margin included.
    static engine::Vector2 HudCorner(const engine::Screen& screen);
    static float PixelsPerUnit(const engine::Screen& screen);
    static engine::Vector2 ScreenPoint(const engine::Screen& screen, engine::Vector2 anchor,
                                       engine::Vector2 offset);
    // Where this anchor puts its object's origin on `screen`, in pixels.
    engine::Vector2 PlaceOn(const engine::Screen& screen) const;

    // Places the object now.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::uint64_t _hook = 0;
};

} // namespace View::Control
