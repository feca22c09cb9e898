/*
 * Counts frames over unscaled time, so a slowed or paused game clock does not distort the figure.
 * When an interval is full, the count becomes a rate and both counters restart from zero. Each
 * Update that finds an application adds the label again at a place scaled to the current screen.
 */
#include "view/hud/FpsCounter.h"

#include "engine/runtime/Application.h"
#include "engine/time/Time.h"

#include <cmath>

namespace View::Control
{

namespace
{
// The reference screen the label's place was chosen on.
constexpr float ReferenceWidth = 720.0f;
constexpr float ReferenceHeight = 1280.0f;
constexpr float ReferenceX = 480.0f;
constexpr float ReferenceY = 48.0f;
} // namespace

void FpsCounter::Awake()
{
    engine::Application* app = engine::Application::TryCurrent();
    const int height = app ? app->GetScreen().Height : 1280;
    // Integer arithmetic: a height of 1280 gives 51, not 51.2.
    _style.FontSize = static_cast<float>(height * 4 / 100);
    _style.Alignment = engine::ScreenLabels::Style::Anchor::TopLeft;
    _style.TextColor = engine::Color(0.0f, 0.0f, 0.5f, 1.0f);
    if (app) app->SetTargetFrameRate(60);
}

void FpsCounter::Update()
{
    _deltaTime += GetTime().UnscaledDeltaTime();
    ++fpscount;
    if (_deltaTime >= updateInternalTime)
    {
        // 12 frames in an interval of 0.2 s show as 60.
        fps = static_cast<float>(fpscount) / updateInternalTime;
        _deltaTime = 0.0f;
        fpscount = 0;
    }
    // The text is made again only when the figure shown changes, not every frame.
    const long long shown = std::lround(fps);
    // The empty test builds "(0 fps)" on the first frame, when both figures are still 0.
    if (_text.empty() || shown != _shown)
    {
        _shown = shown;
        _text = "(" + std::to_string(shown) + " fps)";
    }

    engine::Application* app = engine::Application::TryCurrent();
    if (!app) return;
    const engine::Screen& screen = app->GetScreen();
    const auto w = static_cast<float>(screen.Width);
    const auto h = static_cast<float>(screen.Height);
    app->Labels().Add(w * ReferenceX / ReferenceWidth, h * ReferenceY / ReferenceHeight, w, h * 0.02f, _text,
                      _style);
}

} // namespace View::Control
