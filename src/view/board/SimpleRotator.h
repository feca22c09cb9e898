#pragma once
// A decorative turn a designer attaches to a scene object: when the object first becomes
// active it jumps to the local Euler angles -StartRotation and turns to EndRotation over Time
// after Delay, always in-out sine (whatever Ease the designer chose).

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"

namespace View::Tween
{

class SimpleRotator : public engine::Component
{
public:
    float Delay = 1.0f;
    float Time = 5.0f;
    engine::EaseKind Ease = engine::EaseKind::OutBack;
    engine::Vector3 StartRotation{0.0f};
    engine::Vector3 EndRotation{0.0f};

protected:
    void Start() override;
};

} // namespace View::Tween
