#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine
{
class Animator;
}

namespace View::Control
{

// The robot mascot: invisible at start, it comes into view StartTime seconds of game time later,
// when its root animator is switched on again and plays its entrance. PlayJump plays the child
// animator's "Walk" state (for the scene's bindings; the game's flow does not call it).
class RobotCtrl : public engine::Component
{
public:
    engine::Handle<engine::Animator> robotRootCtrl;
    engine::Handle<engine::Animator> childCtrl;
    float StartTime = 5.0f;
    // Not read.
    engine::Vector3 localSacle{1.0f};

    void PlayJump();

protected:
    void Start() override;
};

} // namespace View::Control
