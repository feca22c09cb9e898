#pragma once

#include "engine/Event.h"
#include "engine/scene/Component.h"

namespace View::Control
{

// Raises Pressed when the pointer presses on its object's collider and nothing nearer the
// camera lies under the point (a screen-wide catcher behind a panel: a tap outside it).
class TapCatcher : public engine::Component
{
public:
    engine::Event<> Pressed;

protected:
    void OnPointerDown() override;
};

} // namespace View::Control
