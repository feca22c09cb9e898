/*
 * Each object gets its own shared flag and the next counter value, so ids start at 1.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine
{
namespace
{
std::atomic<std::int64_t> g_nextInstanceId{1};
}

Object::Object()
    : _alive(std::make_shared<bool>(true)),
      _instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed))
{
}

Object::~Object()
{
    *_alive = false;
}

} // namespace engine
