#pragma once

// A particle object attached to the board: when first active a copy of Particles is made as
// the object's child "Particles", and its emitter's emission is switched off. Nothing switches it
// on; the board keeps it for a swipe trail.

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine
{
class GameObject;
class ParticleEmitter;
} // namespace engine

namespace View::Game
{

class SwipeView : public engine::Component
{
public:
    engine::Template Particles;

    engine::GameObject* ParticleObject() const { return _particleObject; }

protected:
    void Start() override;

private:
    engine::GameObject* _particleObject = nullptr;
    engine::ParticleEmitter* _particleSystem = nullptr;
};

} // namespace View::Game
