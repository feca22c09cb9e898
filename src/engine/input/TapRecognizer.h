#pragma once

#include "engine/input/GestureRecognizer.h"

#include <functional>

#include <glm/vec2.hpp>

namespace engine
{

struct TapGesture
{
    // Where the pointer lifted, screen pixels, y up.
    glm::vec2 Position{0.0f, 0.0f};
};

// Recognises a tap: one pointer that goes down and lifts within MaximumDuration seconds without
// ever moving more than MaximumMovementCm from where it went down. A second pointer going down
// while the first is held fails the tap (a pinch or a two-finger swipe is no tap).
//
// The defaults are what players know as a tap: shorter than a swipe can be (swipes need at
// least half a centimetre) and quick enough not to read as a press-and-hold.
class TapRecognizer final : public GestureRecognizer
{
public:
    using Handler = std::function<void(const TapGesture&)>;

    float MaximumMovementCm = 0.3f;
    double MaximumDuration = 0.35;

    Handler Tapped;

    const TapGesture& Last() const { return _last; }

    void OnPointer(const PointerEvent& event, const Screen& screen) override;
    void Reset() override;

private:
    bool _tracking = false;
    bool _failed = false;
    int _pointer = 0;
    int _others = 0;
    glm::vec2 _start{0.0f, 0.0f};
    double _startTime = 0.0;
    TapGesture _last;
};

} // namespace engine
