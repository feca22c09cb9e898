#pragma once

#include "engine/input/GestureRecognizer.h"

#include <functional>

#include <glm/vec2.hpp>

namespace engine
{

enum class PanPhase
{
    Moved, // a drag step
    Ended, // the pointer lifted (or was cancelled) after the drag had begun
};

struct PanGesture
{
    PanPhase Phase = PanPhase::Moved;
    // The pointer's position, screen pixels, y up.
    glm::vec2 Position{0.0f, 0.0f};
    // Movement since the previous report; the first step carries everything moved since the
    // pointer went down, so the steps add up to Translation. An Ended report carries what moved
    // after the last step (often nothing).
    glm::vec2 Delta{0.0f, 0.0f};
    // Movement since the pointer went down.
    glm::vec2 Translation{0.0f, 0.0f};
    // The Delta of the last Moved report (on a Moved report, its own Delta): what a list that
    // coasts after the drag takes as the drag's final speed.
    glm::vec2 LastStepDelta{0.0f, 0.0f};
};

// Recognises a drag: the first pointer down begins watching; once it has moved at least
// MinimumDistanceCm from where it went down, each of its moves is reported as a step, and its
// lift as the end. Other pointers are ignored while it is held.
class PanRecognizer final : public GestureRecognizer
{
public:
    using Handler = std::function<void(const PanGesture&)>;

    float MinimumDistanceCm = 0.5f;

    Handler Panned;

    bool IsPanning() const { return _panning; }

    void OnPointer(const PointerEvent& event, const Screen& screen) override;
    void Reset() override;

private:
    void Report(PanPhase phase, glm::vec2 position);

    bool _tracking = false;
    bool _panning = false;
    int _pointer = 0;
    glm::vec2 _start{0.0f, 0.0f};
    glm::vec2 _reported{0.0f, 0.0f};
    glm::vec2 _lastStep{0.0f, 0.0f};
};

} // namespace engine
