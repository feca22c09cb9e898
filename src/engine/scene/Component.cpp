/*
 * Gives a component access to its surroundings through the GameObject that owns it: the scene
 * comes from the object, and the engine, clock and tweens from the scene.
 */
#include "engine/scene/Component.h"

#include "base/Demangle.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine
{

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before attachment there is no scene to tell, so only the flag changes.
    if (_gameObject) _gameObject->GetScene().EnableChanged(*this);
}

bool Component::IsActiveAndEnabled() const
{
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !_destroying;
}

Engine& Component::GetEngine() const
{
    return _gameObject->GetScene().GetEngine();
}
Scene& Component::GetScene() const
{
    return _gameObject->GetScene();
}
const Time& Component::GetTime() const
{
    return GetEngine().GetTime();
}
TweenManager& Component::Tweens() const
{
    return GetEngine().Tweens();
}

std::string Component::TypeName() const
{
    // typeid on the dereferenced pointer yields the most derived class, not Component.
    return Base::TypeName(typeid(*this));
}

} // namespace engine
