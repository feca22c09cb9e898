/*
 * Turns a screen's size and density into a HUD unit, a safe margin and an anchor point, then moves
 * and scales the object to match. The static functions do the arithmetic from the screen they are
 * given; Apply feeds them the current screen. Start places the object once, and a hook held while
 * the component is enabled places it again at the end of each frame.
 */
#include "view/hud/ScreenAnchor.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace View::Control
{

namespace
{
engine::Screen CurrentScreen()
{
    if (engine::Application* app = engine::Application::TryCurrent()) return app->GetScreen();
    return engine::Screen{};
}
} // namespace

float ScreenAnchor::SafeMargin(const engine::Screen& screen)
{
    // Rounded phone corners and the status bar: 3 % of the shorter side, at least 8 pixels.
    const float shorter = static_cast<float>(std::max(0, std::min(screen.Width, screen.Height)));
    // The 8 pixel minimum takes over when the shorter side is below about 267 pixels; at 1080 the
    // margin is 32.4.
    return std::max(8.0f, 0.03f * shorter);
}

float ScreenAnchor::PixelsPerUnit(const engine::Screen& screen)
{
    // Sizes are raised to at least 1 so that the unit stays above zero, since Apply divides by it.
    const float height = static_cast<float>(std::max(1, screen.Height));
    const float byWidth = static_cast<float>(std::max(1, screen.Width)) / UnitsAcross;
    const float byHeight = height / UnitsTall;
    // An 800 by 360 screen at 60 pixels per centimetre gives 80 by width, 22.5 by height and 42
    // for touch (below the cap of 360 / 8 = 45), so the unit is 42.
    const float touchable = std::min(MinUnitCm * screen.PixelsPerCentimetre(), height / MinUnitsTall);
    return std::min(byWidth, std::max(byHeight, touchable));
}

engine::Vector2 ScreenAnchor::HudCorner(const engine::Screen& screen)
{
    const float m = SafeMargin(screen);
    const float unit = PixelsPerUnit(screen);
    return {m + HudCornerWidth * unit, m + HudCornerHeight * unit};
}

engine::Vector2 ScreenAnchor::ScreenPoint(const engine::Screen& screen, engine::Vector2 anchor,
                                          engine::Vector2 offset)
{
    const float m = SafeMargin(screen);
    const float w = std::max(0.0f, static_cast<float>(screen.Width) - 2.0f * m);
    const float h = std::max(0.0f, static_cast<float>(screen.Height) - 2.0f * m);
    return {m + anchor.x * w + offset.x * PixelsPerUnit(screen),
            m + anchor.y * h + offset.y * PixelsPerUnit(screen)};
}

engine::Vector2 ScreenAnchor::PlaceOn(const engine::Screen& screen) const
{
    // A square screen counts as upright and uses Anchor.
    if (WideAnchor && screen.Width > screen.Height) return ScreenPoint(screen, *WideAnchor, WideOffset);
    return ScreenPoint(screen, Anchor, Offset);
}

void ScreenAnchor::Start()
{
    Apply();
}

void ScreenAnchor::OnEnable()
{
    // Zero means no hook is held, so enabling twice does not register a second one.
    if (_hook == 0)
    {
        engine::Handle<ScreenAnchor> self(this);
        _hook = GetEngine().AddHook(engine::FramePhase::EndOfFrame,
                                    [self]
                                    {
                                        if (ScreenAnchor* anchor = self.Get()) anchor->Apply();
                                    });
    }
}

void ScreenAnchor::OnDisable()
{
    if (_hook != 0)
    {
        // The engine may already be gone at shutdown, so it is looked up without being required;
        // the id is cleared either way.
        if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->RemoveHook(_hook);
        _hook = 0;
    }
}

void ScreenAnchor::Apply()
{
    engine::Transform& t = GetTransform();
    const engine::Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : engine::Vector3(1.0f);
    // Divides the parent's scale out so that the object ends up at world scale s: under a parent
    // scaled by 2, an s of 0.5 becomes a local 0.25. An axis where the parent's scale is zero
    // takes s as it is, which avoids a division by zero.
    const auto localScale = [&](float s)
    {
        return engine::Vector3(parentScale.x != 0.0f ? s / parentScale.x : s,
                               parentScale.y != 0.0f ? s / parentScale.y : s,
                               parentScale.z != 0.0f ? s / parentScale.z : s);
    };

    if (Mode == Space::Canvas)
    {
        const engine::Screen screen = CurrentScreen();
        const engine::Vector2 p = PlaceOn(screen);
        t.SetLocalPosition({p.x, p.y, 0.0f});
        // A unit of 108 pixels gives a scale of 1.5.
        t.SetLocalScale(engine::Vector3(PixelsPerUnit(screen) / ReferencePixelsPerUnit));
        return;
    }

    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera) return;
    const engine::Screen screen = camera->GetScreen();
    if (screen.Width <= 0 || screen.Height <= 0) return; // a minimised window: keep the last place
    const engine::Vector2 p = PlaceOn(screen);
    t.SetPosition(camera->ScreenToWorldPoint({p.x, p.y, Depth}));
    t.SetRotation(camera->GetTransform().Rotation());
    // OrthographicSize is half the view's height, so twice that over the pixel height converts
    // pixels to world units. The unit is multiplied by this, which cancels the zoom.
    const float worldPerPixel = 2.0f * camera->OrthographicSize / static_cast<float>(screen.Height);
    float fit = 1.0f;
    if (FitUnitsTall > 0.0f)
    {
        // On the 800 by 360 screen above, the margin is 10.8 and 338.4 / 42 leaves about 8.06
        // units; a panel 10 units tall is then scaled by 0.81. The clamp never enlarges a panel
        // and keeps at least a tenth of its size.
        const float unitsTall =
            (static_cast<float>(screen.Height) - 2.0f * SafeMargin(screen)) / PixelsPerUnit(screen);
        fit = std::clamp(unitsTall / FitUnitsTall, 0.1f, 1.0f);
    }
    t.SetLocalScale(localScale(PixelsPerUnit(screen) * worldPerPixel * fit));
}

} // namespace View::Control
