#pragma once

#include "core/data/SwipeDirection.h"
#include "engine/input/GestureRecognizer.h"

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine
{

// A completed swipe: where it started and ended in screen pixels (y up), its direction flag,
// how many touches took part at most, and how long it took.
struct SwipeGesture
{
    Core::Data::SwipeDirection Direction = Core::Data::SwipeDirection::None;
    glm::vec2 StartPoint{0.0f, 0.0f};
    glm::vec2 EndPoint{0.0f, 0.0f};
    int TouchCount = 0;
    double Duration = 0.0;
    float DistanceCm = 0.0f;
};

// Recognises a swipe: a touch (or several) that goes down, travels at least MinimumDistanceCm
// and lifts within TimeLimit seconds.
//
// The gesture starts with the first pointer down and completes when the last of its pointers
// lifts. Start and end points are those of the first pointer (where it went down and where it
// lifted); extra fingers only count towards TouchCount, the largest number down at once, which
// must lie in [MinimumTouches, MaximumTouches]. A Cancel of any of its pointers fails the
// gesture.
//
// Direction: the angle of end - start picks one flag. A swipe within 45 - DiagonalSectorDegrees/2
// degrees of an axis is Left, Right, Up or Down; otherwise it is the diagonal between (UpLeft,
// UpRight, DownLeft, DownRight). With the default 30, a swipe up to 30 degrees off an axis still
// counts as straight, and only swipes within 15 degrees of a diagonal are diagonal. A swipe
// whose flag is not in Directions is not reported.
class SwipeRecognizer final : public GestureRecognizer
{
public:
    using Handler = std::function<void(const SwipeGesture&)>;

    float MinimumDistanceCm = 1.0f;
    int MinimumTouches = 1;
    int MaximumTouches = 1;
    // Seconds from the first pointer down to the last lift; 0 or less: no limit.
    double TimeLimit = 0.0;
    Core::Data::SwipeDirection Directions = Core::Data::SwipeDirection::All;
    float DiagonalSectorDegrees = 30.0f;

    Handler Swiped;

    // Room for the fingers of a gesture is kept from the start: a first swipe allocates nothing.
    SwipeRecognizer() { _down.reserve(8); }

    // The last reported swipe.
    const SwipeGesture& Last() const { return _last; }

    void OnPointer(const PointerEvent& event, const Screen& screen) override;
    void Reset() override;

    // The flag for a movement `delta` (y up), by the rule above.
    static Core::Data::SwipeDirection DirectionOf(glm::vec2 delta, float diagonalSectorDegrees);

private:
    void Complete(const Screen& screen);

    bool _tracking = false;
    bool _failed = false;
    int _primary = 0;
    bool _primaryLifted = false;
    glm::vec2 _start{0.0f, 0.0f};
    glm::vec2 _end{0.0f, 0.0f};
    double _startTime = 0.0;
    double _endTime = 0.0;
    int _maxTouches = 0;
    std::vector<int> _down;
    SwipeGesture _last;
};

} // namespace engine
