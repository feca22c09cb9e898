// The scene's life of objects in one file: creation and template copies, the lifecycle calls in
// their order (Awake, Start, enable, Update, fixed steps), and destruction now or after a delay.
// These share the frees-wait-for-the-outermost-call rule (the dispatch depth and the pending
// lists), which is why they stay together a little past the usual length; the contract is in
// Scene.h.

#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/BoxCollider.h"

namespace engine
{
namespace
{

// Bounds for loops that callbacks can feed (a Start that creates a component that creates ...).
constexpr int MaxStartRounds = 64;
// RunDestruction, DestroyObjectNow and DestroyAll each count their own rounds against this bound,
// so a nested destruction starts again from zero.
constexpr int MaxDestructionRounds = 64;

} // namespace

// --- creation batches

Scene::CreationBatch::CreationBatch(Scene& scene) : _scene(scene)
{
    // A depth and not a flag, because an Instantiate may run inside a batch that is already open;
    // components then wait for the outermost one.
    ++_scene._batchDepth;
}
Scene::CreationBatch::~CreationBatch()
{
    _scene.EndBatch();
}

void Scene::EndBatch()
{
    if (--_batchDepth > 0) return;
    // These handles serve the clean-up of a failed Instantiate, which is over once the outermost
    // batch ends.
    _batchCreated.clear();
    DispatchScope scope(*this);
    // Index loop: an Awake may create further components (awoken at once, no batch is open).
    for (std::size_t i = 0; i < _pendingAwake.size(); ++i)
    {
        // An Awake earlier in this loop may have destroyed a later component, whose handle then
        // gives null.
        Component* c = _pendingAwake[i].Get();
        // Components of an inactive object are passed over and leave the list unawoken;
        // RefreshActive awakens them when the object becomes active.
        if (c && !c->_awoken && c->_gameObject->ActiveInHierarchy() && !c->_destroying) Awaken(*c);
    }
    // An Awake that instantiates closes a batch of its own, and that inner EndBatch walks this
    // same list from 0, awakens what is left and clears it. The outer loop then finds a size of 0
    // and stops; _awoken keeps a component from being awoken twice.
    _pendingAwake.clear();
}

// --- construction and teardown

Scene::Scene(Engine& engine) : _engine(&engine) {}

Scene::~Scene()
{
    // DestroyAll lowers _closing again when it returns, so this flag keeps Closing() true for the
    // rest of the destructor.
    _tearingDown = true;
    DestroyAll();
}

// Game time in seconds. The moments stored in _pendingDestroy are absolute times on this clock,
// not remaining delays.
double Scene::Now() const
{
    return _engine->GetTime().Elapsed();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent)
{
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *object;
    // The object remembers its own slot in _objects so that FreeObject can take it out without a
    // search. Code that moves an entry must update this number.
    ref._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    // A new object starts as a root, even when a parent is given; SetParent below then moves it
    // under the parent.
    _roots.push_back(&ref.GetTransform());
    if (_batchDepth > 0) _batchCreated.emplace_back(&ref);
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

GameObject* Scene::Instantiate(const Template& templ, Transform* parent, bool worldPositionStays)
{
    if (!templ)
    {
        Log::Error("Cannot instantiate an empty template");
        return nullptr;
    }
    // Objects from this position on belong to this build. If an outer build has recorded 3 objects
    // and a nested one fails after making 2, the nested call destroys entries 3 and 4 and leaves 0
    // to 2 alone.
    const std::size_t firstCreated = _batchCreated.size();
    // Declared outside the try block so that it outlives the clean-up after a failure; its
    // destructor, which may awaken components, runs when the function returns.
    CreationBatch batch(*this);
    try
    {
        GameObject& root = templ.Build(*this);
        // The parent is set after the build but before the batch ends, so an Awake already sees
        // the copy in its final place.
        if (parent) root.GetTransform().SetParent(parent, worldPositionStays);
        return &root;
    }
    catch (const std::exception& e)
    {
        Log::Error("Template '" + templ.Name() + "' failed to build: " + e.what());
    }
    catch (...)
    {
        Log::Error("Template '" + templ.Name() + "' failed to build");
    }
    // Whatever the failed builder made is destroyed before anything can be awoken.
    std::vector<Handle<GameObject>> made(_batchCreated.begin() + static_cast<std::ptrdiff_t>(firstCreated),
                                         _batchCreated.end());
    _batchCreated.resize(firstCreated);
    for (auto& h : made)
    {
        // Destroying a parent takes its descendants with it, so their handles further on in the
        // list give null and are passed over.
        if (GameObject* obj = h.Get()) DestroyImmediate(obj);
    }
    return nullptr;
}

GameObject* Scene::Instantiate(std::string_view path, Transform* parent)
{
    const Template* templ = _engine->Templates().Find(path);
    if (!templ)
    {
        Log::Error("No template registered at '" + std::string(path) + "'");
        return nullptr;
    }
    return Instantiate(*templ, parent);
}

// --- lifecycle

void Scene::Call(Component& component, void (Component::*method)(), const char* what)
{
    // Keeps the component and its object in memory until the method has returned, even if the
    // method destroys them itself.
    DispatchScope scope(*this);
    try
    {
        (component.*method)();
    }
    catch (const std::exception& e)
    {
        // The exception stops here, so one failing component does not keep the others from their
        // calls. The names can still be read after a self-destruction because the scope above
        // holds the memory back.
        Log::Error(component.TypeName() + "." + what + " on '" + component._gameObject->Name() +
                   "' failed: " + e.what());
    }
    catch (...)
    {
        Log::Error(component.TypeName() + "." + what + " on '" + component._gameObject->Name() + "' failed");
    }
}

void Scene::Attach(GameObject& object, Component& component)
{
    component._updateIndex = _updateList.size();
    _updateList.push_back(&component);
    // typeid compares the exact class, so a class derived from BoxCollider would not enter this
    // list.
    if (typeid(component) == typeid(BoxCollider)) _boxColliders.emplace_back(&component);
    if (_batchDepth > 0)
    {
        _pendingAwake.emplace_back(&component);
    }
    else if (object.ActiveInHierarchy() && !object._destroying)
    {
        Awaken(component);
    }
}

// Runs Awake, then OnEnable if the component is enabled, and queues Start for the next RunStarts.
// Callers check beforehand that the component is not yet awoken and that its object is active.
void Scene::Awaken(Component& component)
{
    // Set before the call, so that an Awake which leads back here through activation or a nested
    // batch does not awaken the component again.
    component._awoken = true;
    Handle<Component> alive(&component);
    Call(component, &Component::Awake, "Awake");
    // The handle must be tested first: without an outer dispatch scope, a component that destroyed
    // itself in Awake is already freed when Call returns.
    if (!alive || component._destroying) return;
    // _enableCalled is tested because Awake may have led to EnableChanged, which acts on awoken
    // components and may have run OnEnable already.
    if (component._enabled && component._gameObject->ActiveInHierarchy() && !component._enableCalled)
    {
        component._enableCalled = true;
        Call(component, &Component::OnEnable, "OnEnable");
        if (alive && !component._destroying) QueueStart(component);
    }
}

void Scene::QueueStart(Component& component)
{
    // The two flags give a component at most one entry in the queue and one Start in its life,
    // however often it is disabled and enabled.
    if (component._started || component._startQueued) return;
    component._startQueued = true;
    _pendingStarts.emplace_back(&component);
}

void Scene::EnableChanged(Component& component)
{
    // Nothing is called yet for an unawoken component or an inactive object; Awaken and
    // RefreshActive read _enabled when their turn comes.
    if (!component._awoken || component._destroying || !component._gameObject->ActiveInHierarchy())
    {
        return;
    }
    // _enableCalled tells whether OnEnable or OnDisable came last, so the two alternate and
    // setting the same value twice calls nothing.
    if (component._enabled && !component._enableCalled)
    {
        component._enableCalled = true;
        Call(component, &Component::OnEnable, "OnEnable");
        if (component.IsAlive() && !component._destroying) QueueStart(component);
    }
    else if (!component._enabled && component._enableCalled)
    {
        component._enableCalled = false;
        Call(component, &Component::OnDisable, "OnDisable");
    }
}

void Scene::RefreshActive(GameObject& root)
{
    // Work out the new state of the whole subtree first, then run the callbacks, which may
    // change the tree themselves.
    std::vector<Handle<GameObject>> becameActive;
    std::vector<Handle<GameObject>> becameInactive;
    root.ForEachInTree(
        [&](GameObject& obj)
        {
            const Transform* parent = obj.GetTransform().Parent();
            // The walk reaches a parent before its children, so the parent's flag is already the
            // new one. If the root is switched off and its child is on by itself, the root turns
            // false first and the child, reading that, turns false too.
            const bool active = obj._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
            if (active != obj._activeInHierarchy)
            {
                obj._activeInHierarchy = active;
                (active ? becameActive : becameInactive).emplace_back(&obj);
            }
        });
    // This happens, for example, when an object is switched on below a parent that is still
    // inactive.
    if (becameActive.empty() && becameInactive.empty()) return;
    DispatchScope scope(*this);
    for (auto& h : becameInactive)
    {
        GameObject* obj = h.Get();
        if (!obj || obj->_destroying) continue;
        // An index loop, because OnDisable may add components and make the vector reallocate. The
        // components themselves stay put, being held by pointer.
        for (std::size_t i = 0; i < obj->_components.size(); ++i)
        {
            Component& c = *obj->_components[i];
            if (c._enableCalled && !c._destroying)
            {
                c._enableCalled = false;
                Call(c, &Component::OnDisable, "OnDisable");
            }
        }
    }
    if (_batchDepth > 0) return; // the batch's end awakens and enables
    for (auto& h : becameActive)
    {
        GameObject* obj = h.Get();
        if (!obj || obj->_destroying) continue;
        for (std::size_t i = 0; i < obj->_components.size(); ++i)
        {
            Component& c = *obj->_components[i];
            // The object's state is read again for each component, since an earlier OnEnable may
            // have switched the object off.
            if (c._destroying || !obj->_activeInHierarchy) continue;
            if (!c._awoken)
            {
                Awaken(c);
            }
            else if (c._enabled && !c._enableCalled)
            {
                c._enableCalled = true;
                Call(c, &Component::OnEnable, "OnEnable");
                if (c.IsAlive() && !c._destroying) QueueStart(c);
            }
        }
    }
}

void Scene::RunStarts()
{
    DispatchScope scope(*this);
    for (int round = 0; round < MaxStartRounds && !_pendingStarts.empty(); ++round)
    {
        // Starts queued during this round go into the other vector, so the one being walked does
        // not change. If A's Start creates B, A starts in round 0 and B in round 1 of the same
        // call.
        _startScratch.swap(_pendingStarts);
        for (auto& h : _startScratch)
        {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared before the activity test, otherwise QueueStart would refuse a component that
            // was skipped here while inactive.
            c->_startQueued = false;
            if (c->_started || !c->IsActiveAndEnabled()) continue; // queued again when enabled
            c->_started = true;
            Call(*c, &Component::Start, "Start");
        }
        _startScratch.clear();
    }
    if (!_pendingStarts.empty())
    {
        Log::Error("Components keep creating components in Start; the rest start next frame");
    }
}

void Scene::RunFixedUpdate()
{
    RunUpdateList(&Component::FixedUpdate, &Component::_noFixedUpdate, "FixedUpdate");
}

void Scene::RunUpdate()
{
    RunUpdateList(&Component::Update, &Component::_noUpdate, "Update");
}

void Scene::RunUpdateList(void (Component::*method)(), bool Component::*none, const char* what)
{
    DispatchScope scope(*this);
    // While this is above zero CompactUpdateList does nothing, so the positions used by the loop
    // stay valid.
    ++_updating;
    // Components attached during the walk land beyond this count and wait for the next walk.
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = _updateList[i];
        // A null entry is a component that left the list, perhaps through a callback earlier in
        // this same walk.
        if (c && c->_started && !(c->*none) && c->IsActiveAndEnabled())
        {
            Call(*c, method, what);
            // With neither method of its own there is nothing left to call on it.
            if (c->_noFixedUpdate && c->_noUpdate) RemoveFromUpdateList(*c);
        }
    }
    --_updating;
    CompactUpdateList();
}

// Closes the holes and keeps the order: [A, null, B, null, C] becomes [A, B, C] with indices 0, 1
// and 2. The write position cannot overtake the read position, so it works in place.
void Scene::CompactUpdateList()
{
    if (_updating > 0 || _updateHoles == 0) return;
    std::size_t out = 0;
    for (Component* c : _updateList)
    {
        if (!c) continue;
        // RemoveFromUpdateList finds a component by this index, so it must follow the move.
        c->_updateIndex = out;
        _updateList[out++] = c;
    }
    _updateList.resize(out);
    _updateHoles = 0;
}

void Scene::RemoveFromUpdateList(Component& component)
{
    // A component that has left keeps its old index, and after compaction another one may sit
    // there. Comparing the pointer makes a second removal harmless and keeps the hole count exact.
    if (component._updateIndex < _updateList.size() && _updateList[component._updateIndex] == &component)
    {
        _updateList[component._updateIndex] = nullptr;
        ++_updateHoles;
    }
}

// --- destruction

void Scene::Destroy(GameObject* object, float delaySeconds)
{
    if (!object || !object->IsAlive() || object->_destroying) return;
    // Negative, infinite and NaN delays count as 0.
    const double at = Now() + std::max(0.0f, std::isfinite(delaySeconds) ? delaySeconds : 0.0f);
    for (auto& p : _pendingDestroy)
    {
        if (p.object.Get() == object)
        {
            // Asked at 5.0 s with a delay of 2 s, the moment is 7.0; a second request at 5.2 s
            // with 0.5 s brings it forward to 5.7.
            p.at = std::min(p.at, at);
            return;
        }
    }
    // One of the two handles stays empty; RunDestruction tells by that whether an object or a
    // component is meant.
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
    // A Destroy without delay made in an OnDestroy is picked up by the next round, so it still
    // happens in this call.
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
    // The _destroying test makes a call from the object's own OnDisable or OnDestroy do nothing
    // during its destruction.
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
                // The whole group is marked before the first callback, so callbacks that destroy
                // each other's objects do not start a second destruction of them.
                obj->_destroying = true;
                fresh.emplace_back(obj);
            }
        }
        // If an OnDestroy adds a child, round 0 handles the tree, round 1 just the child, and
        // round 2 finds nothing new and ends the loop.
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
        // A separate pass, so that OnDisable has run across the group before its first OnDestroy.
        for (auto& h : fresh)
        {
            GameObject* obj = h.Get();
            if (!obj) continue;
            for (std::size_t i = 0; i < obj->_components.size(); ++i)
            {
                Component& c = *obj->_components[i];
                // A component that was never awoken gets no OnDestroy, and one whose own
                // destruction is already under way gets no second one.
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
    // A callback may have destroyed an ancestor, which frees this tree as well; going on would
    // free it twice.
    if (!rootHandle) return;

    // Detach the tree, then free it children first.
    tree.clear();
    root.ForEachInTree([&](GameObject& obj) { tree.push_back(&obj); });
    std::erase(root.GetTransform().SiblingList(), &root.GetTransform());
    root.GetTransform()._parent = nullptr;
    root.GetTransform().Moved();
    // The list has parents before children, so it is walked backwards: [R, A, A1, B] is freed as
    // B, A1, A, R.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        FreeObject(**it);
}

void Scene::FreeObject(GameObject& object)
{
    // The tag index holds plain pointers, so the object must leave it before its memory goes.
    // Untagged objects are not indexed, which makes this a pure removal.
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
    // The last object fills the gap: freeing slot 1 of 5 moves the object from slot 4 to slot 1
    // and sets its _sceneIndex to 1.
    if (index + 1 != _objects.size())
    {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    // With a dispatch open, ownership passes to _deadObjects and EndDispatch frees the object;
    // otherwise it is freed on return.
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
    // OnDestroy may have destroyed the whole object, and FreeObject has then already done the
    // steps below.
    if (!alive) return;
    RemoveFromUpdateList(component);
    component.MarkDestroyed();
    // Removed from its object's list (and freed) when the dispatch ends: a caller up the
    // stack may be walking that list.
    _deadComponents.emplace_back(Handle<GameObject>(&obj), &component);
}

void Scene::EndDispatch()
{
    // Inner scopes just count down; the freeing below is left to the outermost one.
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
    // Destruction outside an update walk leaves holes too, and they are closed here.
    CompactUpdateList();
}

void Scene::UnloadScene()
{
    ++_closing;
    // Handles are gathered first because destroying a root changes _roots, and one root's
    // OnDestroy may take another root with it.
    std::vector<Handle<GameObject>> doomed;
    for (Transform* root : _roots)
    {
        if (!root->GetGameObject().IsPersistent()) doomed.emplace_back(&root->GetGameObject());
    }
    for (auto& h : doomed)
        DestroyImmediate(h.Get());
    // Drops the requests whose target has just gone; those for persistent objects stay pending.
    std::erase_if(_pendingDestroy, [](const PendingDestroy& p) { return !p.object && !p.component; });
    --_closing;
}

void Scene::DestroyAll()
{
    DispatchScope scope(*this);
    ++_closing;
    // Callbacks may create new roots while the old ones go, so the list is gathered afresh until
    // it is empty or the bound is reached.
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

// --- finding

GameObject* Scene::Find(std::string_view name) const
{
    // The false leaves out inactive objects together with everything below them.
    return FindFirst([&](const GameObject& obj) { return obj.Name() == name; }, false);
}

} // namespace engine
