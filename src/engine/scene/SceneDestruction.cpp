// The scene's destruction: Destroy now or after a delay, the deferred frees at the end of the
// outermost dispatch (EndDispatch), unloading and tearing the whole scene down. Creation and the
// lifecycle calls are in Scene.cpp; the frees-wait-for-the-outermost-call rule they share is
// described in Scene.h.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine
{
namespace
{

// Bound for destruction rounds that callbacks can feed (an OnDestroy that destroys another ...).
constexpr int MaxDestructionRounds = 64;

} // namespace
// --- destruction

void Scene::Destroy(GameObject* object, float delaySeconds)
{
    if (!object || !object->IsAlive() || object->_destroying) return;
    const double at = Now() + std::max(0.0f, std::isfinite(delaySeconds) ? delaySeconds : 0.0f);
    for (auto& p : _pendingDestroy)
    {
        if (p.object.Get() == object)
        {
            p.at = std::min(p.at, at);
            return;
        }
    }
    _pendingDestroy.push_back({Handle<GameObject>(object), Handle<Component>(), at});
}

void Scene::Destroy(Component* component, float delaySeconds)
{
    if (!component || !component->IsAlive() || component->_destroying) return;
    const double at = Now() + std::max(0.0f, std::isfinite(delaySeconds) ? delaySeconds : 0.0f);
    for (auto& p : _pendingDestroy)
    {
        if (p.component.Get() == component)
        {
            p.at = std::min(p.at, at);
            return;
        }
    }
    _pendingDestroy.push_back({Handle<GameObject>(), Handle<Component>(component), at});
}

void Scene::RunDestruction()
{
    // A microsecond of slack: five frames of 0.02 s (as floats) must reach a delay of 0.1 s.
    const double now = Now() + 1e-6;
    for (int round = 0; round < MaxDestructionRounds; ++round)
    {
        _dueScratch.clear();
        for (std::size_t i = 0; i < _pendingDestroy.size();)
        {
            if (_pendingDestroy[i].at <= now)
            {
                _dueScratch.push_back(std::move(_pendingDestroy[i]));
                _pendingDestroy[i] = std::move(_pendingDestroy.back());
                _pendingDestroy.pop_back();
            }
            else
            {
                ++i;
            }
        }
        if (_dueScratch.empty()) return;
        // Requests are carried out in the order they were made.
        for (auto& p : _dueScratch)
        {
            if (GameObject* obj = p.object.Get())
                DestroyImmediate(obj);
            else if (Component* c = p.component.Get())
                DestroyImmediate(c);
        }
        _dueScratch.clear();
    }
    Log::Error("Objects keep destroying objects in OnDestroy; the rest are destroyed next frame");
}

void Scene::DestroyImmediate(GameObject* object)
{
    if (!object || !object->IsAlive() || object->_destroying) return;
    DestroyObjectNow(*object);
}

void Scene::DestroyImmediate(Component* component)
{
    if (!component || !component->IsAlive() || component->_destroying) return;
    DestroyComponentNow(*component);
}

void Scene::DestroyObjectNow(GameObject& root)
{
    DispatchScope scope(*this);
    Handle<GameObject> rootHandle(&root);
    std::vector<GameObject*> tree;
    // Callbacks may hang new objects below the dying tree; those are collected and go too.
    for (int round = 0; round < MaxDestructionRounds; ++round)
    {
        tree.clear();
        root.ForEachInTree([&](GameObject& obj) { tree.push_back(&obj); });
        std::vector<Handle<GameObject>> fresh;
        for (GameObject* obj : tree)
        {
            if (!obj->_destroying)
            {
                obj->_destroying = true;
                fresh.emplace_back(obj);
            }
        }
        if (fresh.empty()) break;
        for (auto& h : fresh)
        {
            GameObject* obj = h.Get();
            if (!obj) continue;
            for (std::size_t i = 0; i < obj->_components.size(); ++i)
            {
                Component& c = *obj->_components[i];
                if (c._enableCalled)
                {
                    c._enableCalled = false;
                    Call(c, &Component::OnDisable, "OnDisable");
                }
            }
        }
        for (auto& h : fresh)
        {
            GameObject* obj = h.Get();
            if (!obj) continue;
            for (std::size_t i = 0; i < obj->_components.size(); ++i)
            {
                Component& c = *obj->_components[i];
                if (c._awoken && !c._destroying)
                {
                    c._destroying = true;
                    Call(c, &Component::OnDestroy, "OnDestroy");
                }
                c._destroying = true;
            }
        }
        for (auto& h : fresh)
        {
            if (GameObject* obj = h.Get())
            {
                try
                {
                    ObjectDestroyed.Invoke(*obj);
                }
                catch (const std::exception& e)
                {
                    Log::Error(std::string("A handler of a destroyed object failed: ") + e.what());
                }
            }
        }
    }
    if (!rootHandle) return;

    // Detach the tree, then free it children first.
    tree.clear();
    root.ForEachInTree([&](GameObject& obj) { tree.push_back(&obj); });
    std::erase(root.GetTransform().SiblingList(), &root.GetTransform());
    root.GetTransform()._parent = nullptr;
    root.GetTransform().Moved();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        FreeObject(**it);
}

void Scene::FreeObject(GameObject& object)
{
    Retag(object, object.Tag(), GameObject::UntaggedTag);
    for (auto& c : object._components)
    {
        c->_destroying = true;
        RemoveFromUpdateList(*c);
        c->MarkDestroyed();
    }
    object.MarkDestroyed();
    object._transform._children.clear();
    const std::size_t index = object._sceneIndex;
    if (index >= _objects.size() || _objects[index].get() != &object) return;
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    if (index + 1 != _objects.size())
    {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    if (_dispatchDepth > 0) _deadObjects.push_back(std::move(owned));
}

void Scene::DestroyComponentNow(Component& component)
{
    DispatchScope scope(*this);
    Handle<Component> alive(&component);
    GameObject& obj = *component._gameObject;
    if (component._enableCalled)
    {
        component._enableCalled = false;
        Call(component, &Component::OnDisable, "OnDisable");
    }
    if (!alive) return; // its object went while it was being disabled
    if (!component._destroying)
    {
        component._destroying = true;
        if (component._awoken) Call(component, &Component::OnDestroy, "OnDestroy");
    }
    if (!alive) return;
    RemoveFromUpdateList(component);
    component.MarkDestroyed();
    // Removed from its object's list (and freed) when the dispatch ends: a caller up the
    // stack may be walking that list.
    _deadComponents.emplace_back(Handle<GameObject>(&obj), &component);
}

void Scene::EndDispatch()
{
    if (--_dispatchDepth > 0) return;
    // Free the components and objects that died during the dispatch. Their destructors run
    // with the depth raised again so that nothing they do re-enters this.
    ++_dispatchDepth;
    for (auto& [objectHandle, component] : _deadComponents)
    {
        // A component whose object died too goes with the object.
        if (GameObject* obj = objectHandle.Get())
        {
            std::erase_if(obj->_components,
                          [c = component](const std::unique_ptr<Component>& u) { return u.get() == c; });
        }
    }
    _deadComponents.clear();
    --_dispatchDepth;
    if (!_deadObjects.empty())
    {
        ++_dispatchDepth;
        _deadObjects.clear();
        --_dispatchDepth;
    }
    CompactUpdateList();
}

void Scene::UnloadScene()
{
    ++_closing;
    std::vector<Handle<GameObject>> doomed;
    for (Transform* root : _roots)
    {
        if (!root->GetGameObject().IsPersistent()) doomed.emplace_back(&root->GetGameObject());
    }
    for (auto& h : doomed)
        DestroyImmediate(h.Get());
    std::erase_if(_pendingDestroy, [](const PendingDestroy& p) { return !p.object && !p.component; });
    --_closing;
}

void Scene::DestroyAll()
{
    DispatchScope scope(*this);
    ++_closing;
    for (int round = 0; round < MaxDestructionRounds && !_roots.empty(); ++round)
    {
        std::vector<Handle<GameObject>> doomed;
        for (Transform* root : _roots)
            doomed.emplace_back(&root->GetGameObject());
        for (auto& h : doomed)
            DestroyImmediate(h.Get());
    }
    _pendingDestroy.clear();
    _pendingStarts.clear();
    _pendingAwake.clear();
    --_closing;
}

} // namespace engine
