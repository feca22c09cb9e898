#include "view/list/CameraScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenManager.h"
#include "view/board/PuzzleScale.h"
#include "view/hud/LevelCaption.h"
#include "view/hud/ScreenAnchor.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"
#include "view/tuning/ViewTweens.h"

namespace View::Control
{

int CameraScript::_zoomId = 0;

namespace
{
// The manager the last zoom's id belongs to: a zoom id kept from another engine (a test that
// made a new one) must not cancel an unrelated tween.
const engine::TweenManager* zoomTweens = nullptr;

struct Fit
{
    engine::Vector2 Dimensions{0.0f};
    engine::Vector2 Margin{0.0f};
    engine::Vector2 ScaleRatio{1.0f};
    bool ClearOfHud = false; // FitZoom rather than CameraZoomToFit
    float HeadRoom = 0.0f;

    float Zoom() const
    {
        return ClearOfHud ? CameraScript::FitZoom(Dimensions, Margin, HeadRoom)
                          : CameraScript::CameraZoomToFit(Dimensions, Margin, ScaleRatio);
    }
};

// The last fit computed and the zoom it gave, so that a zoom to that size is known as a fit.
struct ComputedFit
{
    Fit Asked;
    float Zoom = 0.0f;
};
std::optional<ComputedFit> lastComputed;

// Follows the screen for the engine it was made in: when the screen's size changes (a resized
// window, a phone turned), the last fit the camera zoomed to is made again at once, for the new
// shape, and a zoom still under way is dropped. The engine's frame hook owns it; it goes with
// its engine.
struct ScreenWatch
{
    engine::Engine* Engine = nullptr;
    int Width = 0;
    int Height = 0;
    std::optional<Fit> Target;
};
std::weak_ptr<ScreenWatch> screenWatch;

void Refit(ScreenWatch& watch)
{
    engine::Camera* camera = engine::Camera::Main(watch.Engine->GetScene());
    if (!camera) return;
    const engine::Screen screen = camera->GetScreen();
    if (screen.Width == watch.Width && screen.Height == watch.Height) return;
    // A screen without area (minimised) keeps the zoom; the fit is made when it comes back.
    if (screen.Width <= 0 || screen.Height <= 0) return;
    watch.Width = screen.Width;
    watch.Height = screen.Height;
    if (!watch.Target) return;
    const Fit fit = *watch.Target;
    engine::TweenManager& tweens = watch.Engine->Tweens();
    if (zoomTweens == &tweens && tweens.IsTweening(CameraScript::ZoomId()))
        tweens.Cancel(CameraScript::ZoomId());
    camera->OrthographicSize = fit.Zoom();
}

std::shared_ptr<ScreenWatch> WatchScreen(const engine::Camera& camera)
{
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    // A watch outlives no engine (its hook holds it), so an engine's address names it safely.
    if (auto watch = screenWatch.lock(); watch && watch->Engine == engine) return watch;
    auto watch = std::make_shared<ScreenWatch>();
    watch->Engine = engine;
    const engine::Screen screen = camera.GetScreen();
    watch->Width = screen.Width;
    watch->Height = screen.Height;
    // Before the frame's updates: the level list's own zoom in list mode, and the HUD's anchors
    // at the end of the frame, see the new zoom in the same frame.
    engine->AddHook(engine::FramePhase::Input, [watch] { Refit(*watch); });
    screenWatch = watch;
    return watch;
}
} // namespace

engine::Camera* CameraScript::MainCamera()
{
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine::Camera::Main(engine->GetScene()) : nullptr;
}

engine::Vector2 CameraScript::CameraDimensions()
{
    engine::Camera* camera = MainCamera();
    if (!camera) return {0.0f, 0.0f};
    const float near = camera->NearClipPlane;
    const engine::Vector3 origin = camera->ViewportToWorldPoint({0.0f, 0.0f, near});
    const engine::Vector3 right = camera->ViewportToWorldPoint({1.0f, 0.0f, near});
    const engine::Vector3 up = camera->ViewportToWorldPoint({0.0f, 1.0f, near});
    return {glm::length(right - origin), glm::length(up - origin)};
}

float CameraScript::CameraZoomToFit(engine::Vector2 dimensions, engine::Vector2 margin,
                                    engine::Vector2 scaleRatio)
{
    engine::Camera* camera = MainCamera();
    if (!camera) return 0.0f;
    const float current = camera->OrthographicSize;
    const engine::Screen screen = camera->GetScreen();
    const engine::Vector2 view = CameraDimensions();
    // A screen without area (a minimised window, a page not laid out yet) has nothing to fit:
    // keep the zoom rather than divide by zero.
    if (screen.Width <= 0 || screen.Height <= 0 || view.x <= 0.0f || view.y <= 0.0f) return current;
    const float rx = (dimensions.x + margin.x) / scaleRatio.x / view.x;
    const float ry = (dimensions.y + margin.y) / scaleRatio.y / view.y;
    const float zoom = std::max(rx, ry) * current;
    const float fitted = std::isfinite(zoom) && zoom > 0.0f ? zoom : current;
    lastComputed = ComputedFit{Fit{dimensions, margin, scaleRatio}, fitted};
    return fitted;
}

void CameraScript::FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, engine::EaseKind ease)
{
    FitToDimensions(dimensions, margin, GameDef::Get().WaveInMoveDelayStart, ease);
}

void CameraScript::FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, float time,
                                   engine::EaseKind ease)
{
    ZoomCamera(FitZoom(dimensions, margin), time, ease);
}

void CameraScript::FitToBoard(const Game::PuzzleScale& scale, engine::EaseKind ease)
{
    FitToBoard(scale, GameDef::Get().WaveInMoveDelayStart, ease);
}

void CameraScript::FitToBoard(const Game::PuzzleScale& scale, float time, engine::EaseKind ease)
{
    ZoomCamera(FitZoom(scale.FramedDimensions(), scale.Margin(), scale.HeldArcReach()), time, ease);
}

float CameraScript::FitZoom(engine::Vector2 dimensions, engine::Vector2 margin, float headRoom)
{
    const float plain = CameraZoomToFit(dimensions, margin, {1.0f, 1.0f});
    engine::Camera* camera = MainCamera();
    if (!camera) return plain;
    const engine::Screen screen = camera->GetScreen();
    if (screen.Width <= 0 || screen.Height <= 0) return plain;
    const auto w = static_cast<float>(screen.Width);
    const auto h = static_cast<float>(screen.Height);
    const engine::Vector2 corner = ScreenAnchor::HudCorner(screen);
    const engine::Vector2 all = dimensions + margin;
    const engine::Vector2 board = dimensions + margin / 2.0f;
    // At orthographic size s a pixel is 2 s / h world units: an extent fits `pixels` from s on.
    const auto from = [h](float extent, float pixels)
    { return pixels > 0.0f ? extent * h / (2.0f * pixels) : std::numeric_limits<float>::infinity(); };
    // The level's caption takes a band at the top; the board, centred, keeps clear of it (and of
    // as much at the bottom) either way, and so does an arc held up in a node of its top row.
    const float tall = std::max(board.y, dimensions.y + 2.0f * std::max(0.0f, headRoom));
    const float captionBand = from(tall, h - 2.0f * LevelCaption::BandHeight(screen));
    const float betweenSides =
        std::max({from(all.x, w), from(all.y, h), from(board.x, w - 2.0f * corner.x), captionBand});
    const float betweenTopAndBottom =
        std::max({from(all.x, w), from(all.y, h), from(board.y, h - 2.0f * corner.y), captionBand});
    const float zoom = std::min(betweenSides, betweenTopAndBottom);
    const float fitted = std::isfinite(zoom) ? std::max(zoom, plain) : plain;
    lastComputed = ComputedFit{Fit{dimensions, margin, {1.0f, 1.0f}, true, headRoom}, fitted};
    return fitted;
}

int CameraScript::ZoomCamera(float zoom, float time, engine::EaseKind ease)
{
    engine::Camera* camera = MainCamera();
    if (!camera) return 0;
    engine::TweenManager& tweens = engine::Engine::Current().Tweens();
    if (zoomTweens == &tweens && tweens.IsTweening(_zoomId)) tweens.Cancel(_zoomId);
    if (const auto watch = WatchScreen(*camera))
    {
        if (lastComputed && lastComputed->Zoom == zoom)
            watch->Target = lastComputed->Asked;
        else
            watch->Target.reset();
    }
    engine::Handle<engine::Camera> target(camera);
    _zoomId = Tween::Rules::Value(
        tweens, &camera->GetGameObject(), camera->OrthographicSize, zoom, GameDef::Get().MotionTime(time),
        [target](float v)
        {
            if (engine::Camera* c = target.Get()) c->OrthographicSize = v;
        },
        Game::Setup(ease, GameDef::Get().MotionDelay(GameDef::Get().LevelDelay)));
    zoomTweens = &tweens;
    return _zoomId;
}

} // namespace View::Control
