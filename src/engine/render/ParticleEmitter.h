#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// A particle effect. The game only ever switches its emission on or off, so that is all it
// models; a backend may draw particles from it while EmissionEnabled holds.
class ParticleEmitter : public Component
{
public:
    ParticleEmitter() = default;

    bool EmissionEnabled = true;
};

} // namespace engine
