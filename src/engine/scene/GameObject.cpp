/*
 * Changes an object's tag, active flag and component list, and leaves the index, activation and
 * callback work that follows to its scene.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine
{

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this)
{
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag)
{
    if (tag == _tag) return;
    // Needs the old tag, so _tag is overwritten only afterwards.
    _scene->Retag(*this, _tag, tag);
    _tag = std::move(tag);
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->RefreshActive(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref._gameObject = this;
    // Owned and linked before the scene hears of it, since Awake may run at once and look up
    // companions.
    _components.push_back(std::move(component));
    _scene->Attach(*this, ref);
    return ref;
}

void GameObject::SendPointerDown()
{
    if (!_activeInHierarchy || _destroying) return;
    Scene::DispatchScope scope(*_scene);
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        // Stays valid if a handler's addition reallocates the vector, which holds only pointers.
        Component& c = *_components[i];
        if (c.IsActiveAndEnabled() && c._awoken) _scene->Call(c, &Component::OnPointerDown, "OnPointerDown");
    }
}

} // namespace engine
