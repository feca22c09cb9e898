/*
 * Builds the particle child once at start; an empty template or a failed copy leaves both pointers
 * null, and a copy without an emitter leaves just the emitter pointer null.
 */
#include "view/play/SwipeView.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace View::Game
{

void SwipeView::Start()
{
    if (!Particles) return;
    _particleObject = GetScene().Instantiate(Particles, &GetTransform());
    if (_particleObject == nullptr) return;
    _particleObject->SetName("Particles");
    _particleSystem = _particleObject->GetComponent<engine::ParticleEmitter>();
    if (_particleSystem != nullptr) _particleSystem->EmissionEnabled = false;
}

} // namespace View::Game
