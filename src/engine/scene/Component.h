#pragma once
// Base of every scene component. A component lives on one GameObject and is created with
// `GameObject::AddComponent<T>(...)`; its constructor must not touch the scene (its object is
// not attached yet): finding companions belongs in Awake.
//
// The moments the engine calls, in order:
//   Awake          at creation; for an object built by a template, once the whole tree is
//                  built; for an object created inactive, when it first becomes active.
//   OnEnable       after Awake, and each time the component becomes enabled on an active object.
//   Start          once, before the component's first FixedUpdate or Update, when it is first
//                  active and enabled (the launch step for the scene's own objects).
//   FixedUpdate    every fixed step (0.02 s of game time), while active and enabled.
//   Update         every frame, while active and enabled.
//   OnDisable      when it stops being active and enabled (also before destruction).
//   OnDestroy      when it, or its object, is destroyed (only if Awake ran).
//   OnPointerDown  when a pointer press hits its object's collider (sent by the input layer).
// An exception escaping one of these is logged as an error naming the component; the frame
// goes on with the next component.
//
// Components that draw with a material override MaterialAlpha/SetMaterialAlpha, which the
// alpha tween uses to fade an object and its descendants.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine
{

class Engine;
class GameObject;
class Scene;
class Time;
class Transform;
class TweenManager;

class Component : public Object
{
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Destroyed, or about to be: lookups no longer find it.
    bool Destroying() const { return _destroying; }

    // Lookups, forwarded to the object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // The services of the engine that runs this component.
    Engine& GetEngine() const;
    Scene& GetScene() const;
    const Time& GetTime() const;
    TweenManager& Tweens() const;

    /// The component's class name, for messages.
    std::string TypeName() const;

    /// Alpha of this component's own material, if it has one.
    virtual std::optional<float> MaterialAlpha() const { return std::nullopt; }
    /// Sets the alpha of every material this component draws with (keeping their RGB).
    virtual void SetMaterialAlpha(float /*alpha*/) {}

    /// What the renderer's walk over the scene makes of this component, fixed by the drawing
    /// classes' constructors (subclasses keep their base's), so that the walk in every frame
    /// tells them apart without a cast.
    enum class DrawKind : unsigned char
    {
        None,
        Mesh,   // MeshRenderer
        Sprite, // SpriteRenderer
        Text,   // TextLabel
        Canvas, // Canvas
        Bounds, // DrawBounds
    };
    DrawKind GetDrawKind() const { return _drawKind; }

protected:
    Component();
    explicit Component(DrawKind kind) : Component() { _drawKind = kind; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The scene calls these for every component in every frame; the empty ones here note that
    // the class has none of its own, and the scene stops calling them. An override does not
    // call them (there is nothing in them to call).
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    virtual void Update() { _noUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPointerDown() {}

private:
    friend class Scene;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not followed
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _noFixedUpdate = false; // the class has no FixedUpdate of its own
    bool _noUpdate = false;      // nor an Update
    DrawKind _drawKind = DrawKind::None;
    std::size_t _updateIndex = 0; // position in the scene's update list
};

} // namespace engine

// The lookup forwarders are defined in GameObject.h, once GameObject is complete.
#include "engine/scene/GameObject.h"
