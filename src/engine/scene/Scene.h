#pragma once
// The scene: owns every GameObject, runs the components' lifecycle and destroys objects now or
// after a delay.
//
// What the game's views use of it (with the other headers of this folder):
//   CreateGameObject(name, parent)            a new empty object ("NewTransform")
//   Instantiate(template, parent)             a copy of a designer template, Awake after build
//   Instantiate(path, parent)                 the same for a template registered by path
//   Destroy(object, delay)                    at the end of the frame in which the delay runs out
//   Destroy(component, delay)                 the same for one component ("DeleteComponent")
//   FindWithTag / FindGameObjectsWithTag      scene-wide objects by tag (active objects only);
//                                             neither allocates given a vector to fill
//   FindObjectOfType<T> / FindObjectsOfType   the first (every) component of a type ("Instance")
//   UnloadScene()                             a scene change: destroys all but persistent roots
//   GameObject::AddComponent / GetComponent(s)[InChildren|InParent] / SetActive / SendPointerDown
//   Transform::SetParent(parent, worldPositionStays) / SetAsFirstSibling / LocalEulerAngles /
//     Rotate / Translate / TransformPoint / InverseTransformPoint / Find / GetChild
//   Handle<T>                                 weak references that test false once destroyed
//
// Destruction of an object: OnDisable, then OnDestroy on every component of the object and its
// descendants, then the ObjectDestroyed event (the tween manager cancels the object's tweens),
// then every handle to them tests false and the memory is freed. Objects and components are
// never freed while a lifecycle call is running: frees wait until the outermost call returns.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace engine
{

class Engine;

class Scene
{
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *_engine; }

    /// A new empty object at the origin, as the last child of `parent` (or a root).
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    /// Builds a copy of `templ` and makes it the last child of `parent` (keeping the template's
    /// local placement). Returns nullptr, with an error logged, when the template is empty or its
    /// builder fails; whatever it had built is then destroyed.
    GameObject* Instantiate(const Template& templ, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    /// The same for the template registered under `path`; nullptr and an error when none is.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    /// While a CreationBatch lives, new components are not awoken; when the outermost batch
    /// ends, every component created in it is awoken in creation order (the scene set-up of
    /// the app uses one, as Instantiate does).
    class CreationBatch
    {
    public:
        explicit CreationBatch(Scene& scene);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Scene& _scene;
    };

    /// Destroys `object` (with its descendants) at the end of the frame in which `delaySeconds`
    /// of game time have passed; 0 means the end of this frame. A second request keeps the
    /// earlier moment. Null or already destroyed objects are ignored.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    /// Destroys at once (OnDisable/OnDestroy run now; memory is freed when it is safe).
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Destroys every root object that is not persistent, at once.
    void UnloadScene();
    /// Destroys every object, persistent ones included.
    void DestroyAll();
    /// True while the scene empties itself (UnloadScene, DestroyAll, its destruction): an OnDestroy
    /// can tell that everything goes with it and send nothing away (no farewell animations).
    bool Closing() const { return _closing > 0 || _tearingDown; }

    /// The first active object with `tag`, in tree order; nullptr when there is none.
    GameObject* FindWithTag(std::string_view tag) const;
    /// The first active object with `tag`, in tree order, for which `accept(object)` is true.
    /// Asks `accept` in tree order, stops at the first match and allocates nothing (the main
    /// camera is found this way in every frame). Lookups by tag go through the scene's index of
    /// tagged objects: their cost grows with the objects of that tag, not with the scene.
    template <class Accept> GameObject* FindWithTag(std::string_view tag, Accept&& accept) const;
    /// Every active object with `tag`, in tree order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// The same into `out`, emptied first; its storage is kept, so a lookup repeated every frame
    /// allocates nothing once the vector has grown.
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// The first active object named `name`.
    GameObject* Find(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Calls `visit(obj)` for every object, roots in order, each tree depth first.
    template <class Visit> void ForEachObject(Visit&& visit, bool includeInactive = true) const;
    /// The first object, in the order of ForEachObject, for which `match(obj)` is true; the walk
    /// stops there.
    template <class Match> GameObject* FindFirst(Match&& match, bool includeInactive = true) const;

    /// Every box collider attached so far, in the order they were attached; the destroyed ones
    /// test false until the ray cast, which walks this list, drops them.
    std::vector<Handle<Component>>& BoxColliders() const { return _boxColliders; }

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    std::size_t PendingDestroyCount() const { return _pendingDestroy.size(); }

    /// Raised for every object being destroyed, after its components' OnDestroy.
    Event<GameObject&> ObjectDestroyed;

    // --- the frame loop's phases (called by Engine)
    /// Start for every component that is active and enabled and has not started.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    /// Destroys the objects and components whose moment has come.
    void RunDestruction();

    /// Marks a stretch in which objects must not be freed (lifecycle calls, tween callbacks,
    /// input handlers); frees wait until the outermost scope ends.
    class DispatchScope
    {
    public:
        explicit DispatchScope(Scene& scene) : _scene(scene) { ++_scene._dispatchDepth; }
        ~DispatchScope() { _scene.EndDispatch(); }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        Scene& _scene;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct PendingDestroy
    {
        Handle<GameObject> object;
        Handle<Component> component;
        double at = 0.0;
    };

    // Lifecycle plumbing.
    void Attach(GameObject& object, Component& component);
    void Awaken(Component& component);
    void QueueStart(Component& component);
    void EnableChanged(Component& component);
    void RefreshActive(GameObject& root);
    void Call(Component& component, void (Component::*method)(), const char* what);
    void EndBatch();
    void EndDispatch();
    // Calls `method` on every started, active component of the update list, in list order,
    // but for those whose `none` flag says that their class has no such method.
    void RunUpdateList(void (Component::*method)(), bool Component::*none, const char* what);
    void CompactUpdateList();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RemoveFromUpdateList(Component& component);
    void FreeObject(GameObject& object);
    std::vector<Transform*>& RootList() { return _roots; }
    double Now() const;

    // The index of tagged objects (SceneTags.cpp); "Untagged" is not indexed.
    void Retag(GameObject& object, std::string_view from, std::string_view to);
    const std::vector<GameObject*>* Tagged(std::string_view tag) const;
    // Whether a lookup by tag may return the object: in the tree, active in it.
    bool Findable(const GameObject& object) const;
    // Whether `a` comes before `b` in the order of ForEachObject (depth first, roots in order).
    bool TreeBefore(const GameObject& a, const GameObject& b) const;
    // The first findable object of `list` in tree order that comes after `after` (any, when null).
    GameObject* FirstInTreeOrder(const std::vector<GameObject*>& list, const GameObject* after) const;

    Engine* _engine;
    std::vector<std::unique_ptr<GameObject>> _objects; // every live object, any order
    std::vector<Transform*> _roots;                    // root objects in sibling order
    // Components in creation order, with holes; one whose class turns out to have neither a
    // FixedUpdate nor an Update of its own leaves it.
    std::vector<Component*> _updateList;
    std::size_t _updateHoles = 0;
    mutable std::vector<Handle<Component>> _boxColliders;
    int _updating = 0; // update-list walks in progress
    std::vector<Handle<Component>> _pendingStarts;
    std::vector<Handle<Component>> _startScratch;
    std::vector<Handle<Component>> _pendingAwake; // created inside a creation batch
    std::vector<Handle<GameObject>> _batchCreated;
    int _batchDepth = 0;
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<PendingDestroy> _dueScratch;
    int _dispatchDepth = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects; // freed when dispatch ends
    std::vector<std::pair<Handle<GameObject>, Component*>> _deadComponents;
    bool _tearingDown = false;
    int _closing = 0; // UnloadScene / DestroyAll calls in progress
    std::map<std::string, std::vector<GameObject*>, std::less<>> _tagged; // by tag, any order
};

// --- templates

template <class Visit> void Scene::ForEachObject(Visit&& visit, bool includeInactive) const
{
    for (std::size_t i = 0; i < _roots.size(); ++i)
    {
        _roots[i]->GetGameObject().ForEachInTree(visit, includeInactive);
    }
}

namespace detail
{
// Depth first from `object`, as GameObject::ForEachInTree walks, stopping at the first match.
template <class Match> GameObject* FindInTree(GameObject& object, Match& match, bool includeInactive)
{
    if (!includeInactive && !object.ActiveInHierarchy()) return nullptr;
    if (match(object)) return &object;
    const auto& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* found = FindInTree(children[i]->GetGameObject(), match, includeInactive))
            return found;
    return nullptr;
}
} // namespace detail

template <class Match> GameObject* Scene::FindFirst(Match&& match, bool includeInactive) const
{
    for (std::size_t i = 0; i < _roots.size(); ++i)
        if (GameObject* found = detail::FindInTree(_roots[i]->GetGameObject(), match, includeInactive))
            return found;
    return nullptr;
}

template <class Accept> GameObject* Scene::FindWithTag(std::string_view tag, Accept&& accept) const
{
    if (tag == GameObject::UntaggedTag)
        return FindFirst([&](GameObject& obj) { return obj.CompareTag(tag) && accept(obj); }, false);
    const std::vector<GameObject*>* list = Tagged(tag);
    if (list == nullptr) return nullptr;
    // Few objects share a tag: the candidates are taken in tree order one by one.
    for (GameObject* obj = FirstInTreeOrder(*list, nullptr); obj != nullptr;
         obj = FirstInTreeOrder(*list, obj))
        if (accept(*obj)) return obj;
    return nullptr;
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const
{
    for (Transform* root : _roots)
    {
        if (T* t = root->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> result;
    ForEachObject(
        [&](GameObject& obj)
        {
            for (T* t : obj.GetComponents<T>())
                result.push_back(t);
        },
        includeInactive);
    return result;
}

} // namespace engine
