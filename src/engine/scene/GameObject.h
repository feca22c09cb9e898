#pragma once
// A scene object: name, tag, active flag, a Transform and an ordered list of components.
// Objects are created and owned by the Scene (`Scene::CreateGameObject`, `Scene::Instantiate`)
// and destroyed through it (`Scene::Destroy`); keep Handle<GameObject> for references that may
// outlive the object.
//
// Component lookups (all by dynamic type, in the components' order):
//   GetComponent<T>            on this object
//   GetComponentInChildren<T>  this object, then its descendants depth first in sibling order;
//                              inactive objects are skipped unless `includeInactive`
//   GetComponentInParent<T>    this object, then its ancestors upwards

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine
{

class Scene;

class GameObject final : public Object
{
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    // The scene keeps an index of its tagged objects, so a lookup by tag does not walk them all.
    void SetTag(std::string tag);
    static constexpr std::string_view UntaggedTag = "Untagged";
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// The object's own flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active: only then do its components run.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Switches the object on or off; components below it are awoken, enabled or disabled.
    void SetActive(bool active);

    /// Survives a scene change (`Scene::UnloadScene`); meaningful on root objects.
    bool IsPersistent() const { return _persistent; }
    void SetPersistent(bool persistent) { _persistent = persistent; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    /// Creates a component of type T on this object; Awake (and OnEnable) run at once when the
    /// object is active and not inside a template build, else when it becomes active.
    template <class T, class... Args> T& AddComponent(Args&&... args);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Calls `visit(T&)` for each component GetComponents would list, in the same order, without
    /// making the list.
    template <class T, class Visit> void ForEachComponent(Visit&& visit) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Delivers a pointer press on this object's collider to its active, enabled components.
    void SendPointerDown();

    /// Calls `visit(obj)` for this object and every descendant, depth first in sibling order.
    template <class Visit> void ForEachInTree(Visit&& visit, bool includeInactive = true);

private:
    friend class Scene;
    friend class Transform;
    friend class TweenManager;
    GameObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _destroying = false;
    int _tweenCount = 0; // live tweens whose target is this object
    std::size_t _sceneIndex = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

// --- templates

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& c : _components)
    {
        if (c->_destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& c : _components)
    {
        if (c->_destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    return result;
}

template <class T, class Visit> void GameObject::ForEachComponent(Visit&& visit) const
{
    for (const auto& c : _components)
    {
        if (c->_destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    }
}

template <class Visit> void GameObject::ForEachInTree(Visit&& visit, bool includeInactive)
{
    if (!includeInactive && !_activeInHierarchy) return;
    visit(*this);
    // Index loop: the visitor may add children (they are visited too) but must not remove any.
    for (std::size_t i = 0; i < _transform.Children().size(); ++i)
    {
        _transform.Children()[i]->GetGameObject().ForEachInTree(visit, includeInactive);
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
    {
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> result;
    const_cast<GameObject*>(this)->ForEachInTree(
        [&](GameObject& obj)
        {
            for (T* t : obj.GetComponents<T>())
                result.push_back(t);
        },
        includeInactive);
    return result;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const Transform* t = &_transform; t; t = t->Parent())
    {
        const GameObject& obj = t->GetGameObject();
        if (!includeInactive && !obj._activeInHierarchy) continue;
        if (T* c = obj.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> result;
    for (const Transform* t = &_transform; t; t = t->Parent())
    {
        const GameObject& obj = t->GetGameObject();
        if (!includeInactive && !obj._activeInHierarchy) continue;
        for (T* c : obj.GetComponents<T>())
            result.push_back(c);
    }
    return result;
}

// Component's lookup forwarders (declared in Component.h).
template <class T> T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const
{
    return _gameObject->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
