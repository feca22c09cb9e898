#pragma once
// Base of the long-lived scene components reached from anywhere: TableManager, SdkManager,
// ADManager, TimeMgr and ResourcesLoader.
//
//   TimeMgr* timers = TimeMgr::Instance();
//
// Instance finds the one T: the object it knows, else a T component already in the scene, else
// a new root object named after T ("TimeMgr") with a T added (its WakeUp runs during the call).
// Once a T that woke has been destroyed, Instance yields none for the rest of the process; a T
// found asleep (on an inactive object) and destroyed before it woke is simply let go.
//
// Instance may be called from any thread once the object exists (the advertising SDK reaches the
// scheduler from its own thread); finding or creating the object touches the scene, which only
// the main loop's thread may do, so the first use of each singleton belongs on the main loop.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "infra/tools/SingletonScene.h"

template <class T> class Singleton : public engine::Component
{
public:
    // The one live T, found or created; none after a T was destroyed, or when there is no
    // scene to look in.
    static T* Instance()
    {
        if (IsDestoried.load(std::memory_order_acquire)) return nullptr;
        if (T* known = instance.load(std::memory_order_acquire)) return known;
        std::lock_guard lock(_lock);
        if (IsDestoried.load(std::memory_order_relaxed)) return nullptr;
        if (T* known = instance.load(std::memory_order_relaxed)) return known;
        engine::Scene* scene = SingletonScene::Current();
        if (scene == nullptr) return nullptr;
        T* found = scene->FindObjectOfType<T>(/*includeInactive=*/true);
        if (found == nullptr)
        {
            engine::GameObject& object = scene->CreateGameObject(std::string(ObjectName()));
            found = &object.AddComponent<T>(); // WakeUp runs here; it records the object
        }
        if (instance.load(std::memory_order_relaxed) == nullptr) Record(found, found);
        return instance.load(std::memory_order_acquire);
    }

    // Set when a T object is destroyed; never cleared.
    static inline std::atomic<bool> IsDestoried{false};

    // True: the object goes away with the scene that holds it. False when it wakes: it
    // survives scene loads.
    bool LoadSceneIsDestory = true;

    // The name of the object Instance creates: T without namespaces or template arguments ("TimeMgr").
    static std::string_view ObjectName() { return SingletonScene::ShortName(typeid(T)); }

protected:
    Singleton() = default;

    // A T found on an inactive object has not woken, so if that object goes before it wakes no
    // TearDown runs: the destructor lets go of it, whether or not it woke, so Instance never
    // hands out a freed object. (It compares against the base pointer kept beside the instance;
    // the T part is already gone here.)
    ~Singleton() override
    {
        std::lock_guard lock(_lock);
        if (_owner == this) Record(nullptr, nullptr);
    }

    // Runs when the object is created. Overrides call the base first.
    virtual void WakeUp()
    {
        if (!LoadSceneIsDestory) GetGameObject().SetPersistent(true);
        // The first T to wake is the one Instance hands out.
        std::lock_guard lock(_lock);
        if (instance.load(std::memory_order_relaxed) == nullptr) Record(static_cast<T*>(this), this);
    }

    // Runs when the object is destroyed. Overrides call the base first.
    virtual void TearDown()
    {
        std::lock_guard lock(_lock);
        IsDestoried.store(true, std::memory_order_release);
        if (_owner == this) Record(nullptr, nullptr);
    }

    void Awake() override { WakeUp(); }
    void OnDestroy() override { TearDown(); }

    // The lock that guards the lazy creation in Instance.
    static inline std::recursive_mutex _lock;
    // The one live T, or none.
    static inline std::atomic<T*> instance{nullptr};

private:
    // Sets the instance and its base pointer together; called with _lock held.
    static void Record(T* object, const Singleton* owner)
    {
        _owner = owner;
        instance.store(object, std::memory_order_release);
    }

    // The Singleton part of the instance, guarded by _lock.
    static inline const Singleton* _owner = nullptr;
};
