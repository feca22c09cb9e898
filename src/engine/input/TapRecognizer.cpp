/*
 * Recognises a short press by a single finger that stays near where it went down. OnPointer tracks
 * the first pointer and merely counts the others; any extra finger, too much movement, too long a
 * press or a cancel spoils the tap.
 */
#include "engine/input/TapRecognizer.h"

#include <glm/geometric.hpp>

namespace engine
{

void TapRecognizer::Reset()
{
    _tracking = false;
    _failed = false;
    _others = 0;
}

void TapRecognizer::OnPointer(const PointerEvent& event, const Screen& screen)
{
    if (!Enabled()) return;
    const float pixelsPerCm = screen.PixelsPerCentimetre() > 0.0f ? screen.PixelsPerCentimetre() : 1.0f;
    const auto movedTooFar = [&](glm::vec2 p)
    { return glm::length(p - _start) / pixelsPerCm > MaximumMovementCm; };

    switch (event.Phase)
    {
    case PointerPhase::Down:
        // Requiring no other fingers stops a new tap from starting in the middle of a touch: if
        // the tracked finger lifts while a second stays down, a third only raises the count, and
        // both must lift first.
        if (!_tracking && _others == 0)
        {
            _tracking = true;
            _failed = false;
            _pointer = event.Id;
            _start = event.Position;
            _startTime = event.Time;
        }
        else if (!_tracking || event.Id != _pointer)
        {
            // Another finger: whatever this is, it is not a tap. Wait until every finger is up.
            _failed = true;
            ++_others;
        }
        break;
    case PointerPhase::Move:
        // The failure sticks, so a finger that strays and returns is still no tap.
        if (_tracking && event.Id == _pointer && movedTooFar(event.Position)) _failed = true;
        break;
    case PointerPhase::Cancel:
    case PointerPhase::Up:
        if (_tracking && event.Id == _pointer)
        {
            const bool ok = event.Phase == PointerPhase::Up && !_failed && !movedTooFar(event.Position) &&
                            event.Time - _startTime <= MaximumDuration;
            // Cleared before the handler runs, so tracking has already ended when Tapped is
            // called.
            _tracking = false;
            if (ok)
            {
                _last.Position = event.Position;
                if (Tapped) Tapped(_last);
            }
        }
        else if (_others > 0)
        {
            --_others;
        }
        break;
    }
}

} // namespace engine
