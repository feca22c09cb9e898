/*
 * Turns one pointer's events into drag reports. OnPointer follows the first pointer down and stays
 * silent until it has travelled the minimum distance; from then on Report measures each step
 * against the position it last reported, and a lift or cancel closes the drag.
 */
#include "engine/input/PanRecognizer.h"

#include <glm/geometric.hpp>

namespace engine
{

void PanRecognizer::Reset()
{
    _tracking = false;
    _panning = false;
}

void PanRecognizer::Report(PanPhase phase, glm::vec2 position)
{
    PanGesture g;
    g.Phase = phase;
    g.Position = position;
    g.Delta = position - _reported;
    g.Translation = position - _start;
    if (phase == PanPhase::Moved) _lastStep = g.Delta;
    g.LastStepDelta = _lastStep;
    _reported = position;
    if (Panned) Panned(g);
}

void PanRecognizer::OnPointer(const PointerEvent& event, const Screen& screen)
{
    if (!Enabled()) return;
    if (event.Phase == PointerPhase::Down)
    {
        if (!_tracking)
        {
            _tracking = true;
            _panning = false;
            _pointer = event.Id;
            _start = _reported = event.Position;
            _lastStep = {0.0f, 0.0f};
        }
        return;
    }
    if (!_tracking || event.Id != _pointer) return;

    switch (event.Phase)
    {
    case PointerPhase::Move:
        if (!_panning)
        {
            // A density of zero or less falls back to 1, which avoids dividing by zero and makes
            // the threshold count pixels.
            const float pixelsPerCm =
                screen.PixelsPerCentimetre() > 0.0f ? screen.PixelsPerCentimetre() : 1.0f;
            if (glm::length(event.Position - _start) / pixelsPerCm < MinimumDistanceCm) return;
            _panning = true;
        }
        Report(PanPhase::Moved, event.Position);
        break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
    {
        const bool wasPanning = _panning;
        // Resetting first means IsPanning() is already false inside the Ended handler; the
        // positions Report needs survive the reset.
        Reset();
        // A cancel ends at the last reported position, so its Delta is zero.
        if (wasPanning) Report(PanPhase::Ended, event.Phase == PointerPhase::Up ? event.Position : _reported);
        break;
    }
    case PointerPhase::Down:
        break;
    }
}

} // namespace engine
