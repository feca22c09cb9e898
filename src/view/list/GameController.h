#pragma once

#include "engine/scene/Component.h"

namespace View::Control
{

// The back key (Escape on a keyboard) quits the game.
class GameController : public engine::Component
{
protected:
    void Update() override;
};

} // namespace View::Control
