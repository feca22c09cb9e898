#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/input/Screen.h"

namespace engine
{

// A recogniser watches the pointer events of every frame and reports a gesture to its handler
// at the event that completes it. Recognisers are independent: each sees every event, so one
// touch can complete several of them (see GestureRegistry for the order of delivery).
class GestureRecognizer
{
public:
    virtual ~GestureRecognizer() = default;

    // One pointer event, in arrival order; `screen` turns centimetres into pixels.
    virtual void OnPointer(const PointerEvent& event, const Screen& screen) = 0;
    // Forgets the gesture in progress (unregistering does this).
    virtual void Reset() = 0;

    // A disabled recogniser ignores events and reports nothing; disabling resets it.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled)
    {
        if (_enabled && !enabled) Reset();
        _enabled = enabled;
    }

private:
    bool _enabled = true;
};

} // namespace engine
