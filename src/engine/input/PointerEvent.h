#pragma once

#include <glm/vec2.hpp>

namespace engine
{

// What happened to one pointer. A mouse is one pointer (MouseId) that exists while a button is
// held; each finger on a touch screen is its own pointer with an id the platform keeps stable
// from Down to Up. Cancel means the platform lost the pointer (window lost focus, touch
// cancelled): recognisers drop whatever they were tracking with it.
enum class PointerPhase
{
    Down,
    Move,
    Up,
    Cancel,
};

struct PointerEvent
{
    // The id the mouse uses; touches use any other value the platform chooses.
    static constexpr int MouseId = -1;

    int Id = MouseId;
    PointerPhase Phase = PointerPhase::Down;
    // Screen pixels, origin at the bottom-left corner of the drawable area, y up.
    glm::vec2 Position{0.0f, 0.0f};
    // Seconds on the engine's unscaled clock. The input queue stamps each event as it arrives
    // and turns that into frame-clock time when the event is taken into a frame (see Input), so
    // platforms leave it at 0.
    double Time = 0.0;
};

} // namespace engine
