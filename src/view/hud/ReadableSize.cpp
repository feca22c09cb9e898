/*
 * Sets the font size of the label on the same object so that it keeps at least a given share of
 * the screen's shorter side. Awake and each Update go through Apply, which works only when the
 * screen's width or height has changed since the last size was set.
 */
#include "view/hud/ReadableSize.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hud/ScreenAnchor.h"

namespace View::Control
{

namespace
{

engine::Screen CurrentScreen(const engine::Scene& scene)
{
    if (const engine::Camera* camera = engine::Camera::Main(scene)) return camera->GetScreen();
    if (engine::Application* app = engine::Application::TryCurrent()) return app->GetScreen();
    return engine::Screen{};
}

} // namespace

float ReadableSize::SizeOn(const engine::Screen& screen, float size, float share)
{
    const float unit = ScreenAnchor::PixelsPerUnit(screen);
    if (unit <= 0.0f || screen.Width <= 0 || screen.Height <= 0) return size;
    // With a unit of 67.5 pixels on a 1920 by 1080 screen, a share of 1/36 gives a floor of 30
    // pixels, or 0.44 units, so a size of 0.3 becomes 0.44.
    const float floor = share * static_cast<float>(std::min(screen.Width, screen.Height));
    return std::max(size, floor / unit);
}

void ReadableSize::Awake()
{
    Apply();
}

void ReadableSize::Update()
{
    Apply();
}

void ReadableSize::Apply()
{
    const engine::Screen screen = CurrentScreen(GetScene());
    if (screen.Width == _laidOutWidth && screen.Height == _laidOutHeight) return;
    engine::TextLabel* label = GetGameObject().GetComponent<engine::TextLabel>();
    // The screen is remembered only once a label is found, so a label added later is still sized
    // on the next update.
    if (label == nullptr) return;
    _laidOutWidth = screen.Width;
    _laidOutHeight = screen.Height;
    label->FontSize = SizeOn(screen, Size, Share);
}

} // namespace View::Control
