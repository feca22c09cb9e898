#pragma once
// Fits the main (orthographic) camera to a board: the zoom at which a board's extent plus a
// margin fills a share of the view, and the animation to it.
//
//   CameraDimensions()                         the view's width and height in world units
//   CameraZoomToFit(dims, margin, ratio)       the orthographic size that fits; the current one
//                                              when the screen has no area (nothing to fit)
//   FitToDimensions(dims, margin, ease)        over GameDef::WaveInMoveDelayStart seconds
//   FitToDimensions(dims, margin, time, ease)  fit fully: to FitZoom
//   FitZoom(dims, margin)                      the zoom at which dims + margin fit the view
//                                              (ratio (1, 1)) and dims + margin / 2 (the board
//                                              and its nodes' bodies) keeps clear of the HUD's
//                                              corners (ScreenAnchor::HudCorner): the board
//                                              either passes between the left and right
//                                              corners or between the top and bottom ones,
//                                              whichever shows it larger, and below the
//                                              level caption's band at the top (as far from
//                                              the bottom edge); never closer than
//                                              CameraZoomToFit(dims, margin, (1, 1));
//                                              headRoom: how far something of the board may
//                                              stand above its top edge (a held arc), which
//                                              keeps clear of the caption's band as well
//   FitToBoard(scale, [time,] ease)            FitToDimensions for a framed board, with the
//                                              head room its longest held arc needs
//   ZoomCamera(zoom, time, ease)               after GameDef::LevelDelay; replaces the running
//                                              zoom; returns the tween's id
// Without a main camera every call does nothing (0 and the returned id 0).
//
// The camera keeps the last fit it zoomed to (a ZoomCamera to the size CameraZoomToFit has just
// given, as FitToDimensions does): when the screen's size changes, a resized window or a phone
// turned, that fit is made again at once for the new shape, before the frame's updates, and a
// zoom still under way is dropped. A zoom to any other size is not followed.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"

namespace engine
{
class Camera;
class Scene;
} // namespace engine

namespace View::Game
{
class PuzzleScale;
}

namespace View::Control
{

class CameraScript : public engine::Component
{
public:
    static engine::Vector2 CameraDimensions();
    static float CameraZoomToFit(engine::Vector2 dimensions, engine::Vector2 margin,
                                 engine::Vector2 scaleRatio);
    static void FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, engine::EaseKind ease);
    static void FitToDimensions(engine::Vector2 dimensions, engine::Vector2 margin, float time,
                                engine::EaseKind ease);
    static void FitToBoard(const Game::PuzzleScale& scale, engine::EaseKind ease);
    static void FitToBoard(const Game::PuzzleScale& scale, float time, engine::EaseKind ease);
    static int ZoomCamera(float zoom, float time, engine::EaseKind ease);
    static float FitZoom(engine::Vector2 dimensions, engine::Vector2 margin, float headRoom = 0.0f);

    // The id of the last zoom animation started.
    static int ZoomId() { return _zoomId; }

private:
    static engine::Camera* MainCamera();
    static int _zoomId;
};

} // namespace View::Control
