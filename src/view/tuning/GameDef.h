#pragma once
// The board's presentation tuning: grid spacing and item scales, the colours of nodes, arcs and
// fields, the brightness of the dark state, and every time, delay, distance and ease of the
// board animations, the buttons and the camera. One GameDef component sits in the game scene;
// the scene may override any value after adding it, and nothing in the game writes them later,
// except ReducedMotion, which follows the player's switch (AccessPrefs).
//
//   auto& def = View::Control::GameDef::Get();   // the record of the running scene
//   float x = point.x * def.Scaling;
//
// Get() returns the GameDef created last among those still alive: it publishes itself when it
// awakes and withdraws when it is destroyed, so a test never sees a record of a scene that is
// gone. Without any (a misbuilt scene, a unit test of a lone view) Get() returns a built-in
// record with the defaults below and logs a warning (once until a record is published again),
// instead of crashing the readers.

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"

namespace View::Control
{

class GameDef : public engine::Component
{
public:
    GameDef();
    ~GameDef() override;

    // The record of the running scene (see above); never a dangling one.
    static const GameDef& Get();
    // The live record, or nullptr when the scene has none.
    static GameDef* TryGet();

    // --- grid and scales
    float Scaling = 2.0f;     // distance between adjacent grid points
    float NodeScaling = 1.0f; // a node view's uniform scale
    float EdgeScaling = 1.0f;
    float BoardScaling = 1.0f;
    float BoardPadding = 1.0f;
    engine::Vector3 BoardRotation{24.0f, 12.0f, 0.0f}; // Euler degrees of a framed board
    float MinSwipeDistanceCm = 0.5f;

    // --- colours
    engine::Color NodeColor = engine::Color::FromBytes(85, 134, 171, 255);
    engine::Color NodeFinalColor = engine::Color::FromBytes(119, 231, 115, 255);
    engine::Color ArcColor = engine::Color::FromBytes(155, 182, 181, 255);
    engine::Color FieldColor = engine::Color::FromBytes(45, 67, 75, 90); // mostly transparent
    float DarkBrightnessScale = 0.5f; // HSB brightness factor of the dark variant
    // What lies behind the boards: the camera's background and the lattice of grid lines and
    // points, dark enough that every node and arc the player can use stands out at least 3:1.
    engine::Color BackgroundColor = engine::Color::FromBytes(14, 19, 28, 255);
    engine::Color GridLineColor = engine::Color::FromBytes(40, 52, 64, 255);
    engine::Color GridPointColor = engine::Color::FromBytes(42, 55, 68, 255);
    float ColorTransitionTime = 0.275f;
    engine::EaseKind ColorEase = engine::EaseKind::OutBack;

    // --- board motion
    float NodeRotateTime = 0.275f;
    float ArcMoveTime = 0.2f;
    engine::EaseKind ArcMoveEase = engine::EaseKind::InOutSine;
    float ButtonTransitionTime = 0.25f;
    engine::EaseKind ButtonEase = engine::EaseKind::InOutSine;
    float LevelDelay = 0.2f;

    // --- waves
    float WaveInTravel = 10.0f;
    float WaveInAudioDelay = 0.1f;
    float WaveInMoveDelayStart = 1.25f;
    float WaveInMoveDelayOffsetScale = 0.1f;
    float WaveInTime = 1.0f;
    engine::EaseKind WaveInMoveEase = engine::EaseKind::OutBack;
    engine::EaseKind WaveInColorEase = engine::EaseKind::OutExpo;
    float WaveOutTravel = 10.0f;
    float WaveOutAudioDelay = 0.0f;
    float WaveOutMoveDelayStart = 0.0f;
    float WaveOutMoveDelayOffsetScale = 0.05f;
    float WaveOutTime = 0.75f;
    engine::EaseKind WaveOutMoveEase = engine::EaseKind::InBack;
    engine::EaseKind WaveOutColorEase = engine::EaseKind::InExpo;

    // --- reduced motion: for players who asked their device for less motion. The waves fade in
    // and out in place, quicker (times and delays scaled below, so every sound keeps its place
    // in the order), the winning spin is a quarter turn, the list stops coasting soon after a
    // flick and the menus slide and turn quickly. Rules, queue, sounds and saves are the same.
    bool ReducedMotion = false;
    float ReducedTimeScale = 0.3f;  // wave, slide and zoom durations
    float ReducedDelayScale = 0.2f; // wave and slide delays
    float ReducedPanDecay = 0.8f;   // the list's coasting kept per physics step (else 0.98)

    // Durations and delays as reduced motion wants them (unchanged when it is off).
    float MotionTime(float time) const { return ReducedMotion ? time * ReducedTimeScale : time; }
    float MotionDelay(float delay) const { return ReducedMotion ? delay * ReducedDelayScale : delay; }

    // The materials node colourisers switch between: 0 dark, 1 lit. Empty until the scene sets
    // them. Each colouriser shows its own copy, so fading one board leaves the others alone.
    std::vector<std::shared_ptr<engine::Material>> StateMats;

    // --- sizes the lattice would read off templates (a template cannot be read without
    // building it): the x scale of the node's rotor and of a grid point. The scene sets them
    // to the values its templates use.
    float RotorWidth = 1.0f;
    float GridPointWidth = 0.25f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Withdraw();
    bool _published = false;
};

} // namespace View::Control
