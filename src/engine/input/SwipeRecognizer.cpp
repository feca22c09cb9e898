/*
 * Collects the pointers of one gesture and judges it as a swipe when the last of them lifts.
 * OnPointer records the first pointer's path, the set of pointers down and the largest size that
 * set reached. Complete then turns these into a SwipeGesture, clears the tracking state and
 * applies the limits, so a rejected gesture leaves Last() as it was. DirectionOf depends only on
 * its arguments.
 */
#include "engine/input/SwipeRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine
{

using Core::Data::SwipeDirection;

SwipeDirection SwipeRecognizer::DirectionOf(glm::vec2 delta, float diagonalSectorDegrees)
{
    if (delta.x == 0.0f && delta.y == 0.0f) return SwipeDirection::None;
    const double degrees =
        std::atan2(static_cast<double>(delta.y), static_cast<double>(delta.x)) * 180.0 / std::numbers::pi;
    // Half the width of a straight sector. With 30 this is 45 - 15 = 30: a delta of (10, 5) lies
    // at about 26.6 degrees and gives Right, while (10, 10) lies at 45 and falls through to
    // UpRight.
    const double straightHalf =
        45.0 - std::clamp(static_cast<double>(diagonalSectorDegrees), 0.0, 90.0) / 2.0;

    // Sectors counter-clockwise from +x (right), 90 degrees apart; y is up.
    struct Axis
    {
        double Angle;
        SwipeDirection Flag;
    };
    // Left appears twice because atan2 jumps from 180 to -180 there: an angle of -170 is 350 away
    // from 180 but only 10 away from -180.
    static constexpr Axis Straight[] = {{0.0, SwipeDirection::Right},
                                        {90.0, SwipeDirection::Up},
                                        {180.0, SwipeDirection::Left},
                                        {-180.0, SwipeDirection::Left},
                                        {-90.0, SwipeDirection::Down}};
    for (const Axis& a : Straight)
        if (std::abs(degrees - a.Angle) <= straightHalf) return a.Flag;
    if (degrees > 0.0) return degrees < 90.0 ? SwipeDirection::UpRight : SwipeDirection::UpLeft;
    return degrees > -90.0 ? SwipeDirection::DownRight : SwipeDirection::DownLeft;
}

void SwipeRecognizer::Reset()
{
    _tracking = false;
    _failed = false;
    _primaryLifted = false;
    _maxTouches = 0;
    _down.clear();
}

void SwipeRecognizer::OnPointer(const PointerEvent& event, const Screen& screen)
{
    if (!Enabled()) return;
    const auto it = std::find(_down.begin(), _down.end(), event.Id);
    switch (event.Phase)
    {
    case PointerPhase::Down:
        if (!_tracking)
        {
            Reset();
            _tracking = true;
            _primary = event.Id;
            _start = _end = event.Position;
            _startTime = _endTime = event.Time;
        }
        if (it == _down.end())
        {
            _down.push_back(event.Id);
            _maxTouches = std::max(_maxTouches, static_cast<int>(_down.size()));
        }
        break;
    case PointerPhase::Move:
        if (_tracking && event.Id == _primary && !_primaryLifted)
        {
            _end = event.Position;
            _endTime = event.Time;
        }
        break;
    case PointerPhase::Cancel:
        if (it != _down.end())
        {
            // The failure is kept until the last pointer is gone, so fingers still down cannot
            // complete the gesture as a swipe.
            _failed = true;
            _down.erase(it);
            if (_down.empty()) Reset();
        }
        break;
    case PointerPhase::Up:
        if (it == _down.end()) break;
        _down.erase(it);
        if (event.Id == _primary)
        {
            _end = event.Position;
            _primaryLifted = true;
        }
        // Taken at the lift of any finger, so Duration runs to the last lift even when the first
        // pointer left earlier.
        _endTime = event.Time;
        if (_down.empty()) Complete(screen);
        break;
    }
}

void SwipeRecognizer::Complete(const Screen& screen)
{
    // Copied because Reset clears it before the checks below. Resetting ahead of the handler
    // leaves the recogniser ready for the next gesture by the time Swiped runs.
    const bool failed = _failed;
    SwipeGesture g;
    g.StartPoint = _start;
    g.EndPoint = _end;
    g.TouchCount = _maxTouches;
    g.Duration = _endTime - _startTime;
    const float pixelsPerCm = screen.PixelsPerCentimetre() > 0.0f ? screen.PixelsPerCentimetre() : 1.0f;
    // At 160 dpi a centimetre is about 63 pixels, so that much travel just reaches a minimum of 1
    // cm.
    g.DistanceCm = glm::length(_end - _start) / pixelsPerCm;
    g.Direction = DirectionOf(_end - _start, DiagonalSectorDegrees);
    Reset();

    if (failed || g.TouchCount < MinimumTouches || g.TouchCount > MaximumTouches) return;
    if (TimeLimit > 0.0 && g.Duration > TimeLimit) return;
    if (g.DistanceCm < MinimumDistanceCm || g.Direction == SwipeDirection::None) return;
    if (!Core::Data::HasAny(Directions, g.Direction)) return;
    _last = g;
    if (Swiped) Swiped(_last);
}

} // namespace engine
