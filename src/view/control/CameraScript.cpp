/*
 * Fits the orthographic main camera to a given size by measuring what it shows now, scaling its
 * size by the ratio needed and tweening to the result. FitToDimensions takes the target from
 * CameraZoomToFit and hands it to ZoomCamera. The camera is looked up on each call, while the id
 * and manager of the last zoom are shared, so that a new zoom replaces one still running.
 */
#include "view/control/CameraScript.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenManager.h"
#include "view/control/GameDef.h"
#include "view/game/ViewTweens.h"
#include "view/tween/TweenRules.h"

namespace View::Control
{

int CameraScript::_zoomId = 0;

namespace
{
// The manager the last zoom's id belongs to: a zoom id kept from another engine (a test that
// made a new one) must not cancel an unrelated tween.
const engine::TweenManager* zoomTweens = nullptr;
} // namespace

engine::Camera* CameraScript::MainCamera()
{
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine::Camera::Main(engine->GetScene()) : nullptr;
}

// Measures between viewport corners in world space, so the camera's own turn does not change the
// result; both sides are zero without a camera.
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
    // Each ratio is needed size over visible size, and the larger wins so that both axes fit. A 16
    // x 9 view at size 4.5, asked for 20 x 9 with margin 4 x 0, gives 24 / 16 = 1.5 against 1, so
    // the size becomes 6.75.
    const float rx = (dimensions.x + margin.x) / scaleRatio.x / view.x;
    const float ry = (dimensions.y + margin.y) / scaleRatio.y / view.y;
    const float zoom = std::max(rx, ry) * current;
    // A zero in scaleRatio can make the ratio infinite; the present size is kept then.
    return std::isfinite(zoom) && zoom > 0.0f ? zoom : current;
}

void CameraScript::FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, engine::EaseKind ease)
{
    FitToDimensions(dimensions, margin, GameDef::Get().WaveInMoveDelayStart, ease);
}

void CameraScript::FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, float time,
                                   engine::EaseKind ease)
{
    ZoomCamera(CameraZoomToFit(dimensions, margin, {1.0f, 1.0f}), time, ease);
}

int CameraScript::ZoomCamera(float zoom, float time, engine::EaseKind ease)
{
    engine::Camera* camera = MainCamera();
    if (!camera) return 0;
    engine::TweenManager& tweens = engine::Engine::Current().Tweens();
    if (zoomTweens == &tweens && tweens.IsTweening(_zoomId)) tweens.Cancel(_zoomId);
    engine::Handle<engine::Camera> target(camera);
    _zoomId = Tween::Rules::Value(
        tweens, &camera->GetGameObject(), camera->OrthographicSize, zoom, time,
        [target](float v)
        {
            // The camera may be destroyed before the tween ends, so each step asks the handle
            // first.
            if (engine::Camera* c = target.Get()) c->OrthographicSize = v;
        },
        Game::Setup(ease, GameDef::Get().LevelDelay));
    zoomTweens = &tweens;
    return _zoomId;
}

} // namespace View::Control
