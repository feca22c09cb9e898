#pragma once
// Common base of scene objects and components: an identity and a liveness flag that handles
// share. When the scene destroys the object the flag drops to false before the memory is freed,
// so a Handle can always tell, without touching the object, whether it is still there.

#include <cstdint>
#include <memory>

namespace engine
{

class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A number unique among the objects of this process.
    std::int64_t InstanceId() const { return _instanceId; }
    /// False once the scene has destroyed the object (during its OnDestroy it is still alive).
    bool IsAlive() const { return *_alive; }

    /// The shared liveness flag (used by Handle).
    std::shared_ptr<const bool> AliveFlag() const { return _alive; }

protected:
    Object();
    virtual ~Object();

private:
    friend class Scene;
    void MarkDestroyed() { *_alive = false; }

    std::shared_ptr<bool> _alive;
    std::int64_t _instanceId;
};

} // namespace engine
