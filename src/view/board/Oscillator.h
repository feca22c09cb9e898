#pragma once
// A decorative back-and-forth a designer attaches to a scene object: when the object first
// becomes active it moves from where it is to there + MoveDirection over MoveTime, and back,
// without end.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"

namespace View::Tween
{

class Oscillator : public engine::Component
{
public:
    float MoveTime = 1.0f;
    engine::EaseKind MoveEase = engine::EaseKind::InOutSine;
    engine::Vector3 MoveDirection{1.0f, 0.0f, 0.0f};

protected:
    void Start() override;
};

} // namespace View::Tween
