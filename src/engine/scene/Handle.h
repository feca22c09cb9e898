#pragma once
// A weak reference to a scene object or component.
//
//   engine::Handle<NodeView> node = view;      // from a plain pointer
//   if (node) node->Rotate(...);               // false once the node's object is destroyed
//   NodeView* p = node.Get();                  // nullptr once destroyed
//
// A handle never touches freed memory: it asks the shared liveness flag first. Dereferencing a
// dead handle with -> or * throws MissingReferenceError, which the frame loop catches and logs
// like any other error raised by a component.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine
{

class MissingReferenceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT(google-explicit-constructor)
    Handle(T* object)         // NOLINT(google-explicit-constructor)
        : _object(object), _alive(object ? object->AliveFlag() : nullptr)
    {
    }
    Handle(T& object) : Handle(&object) {} // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) // NOLINT(google-explicit-constructor)
        : _object(other.Get()), _alive(_object ? _object->AliveFlag() : nullptr)
    {
    }

    /// The object, or nullptr when it is gone (or the handle is empty).
    T* Get() const { return (_alive && *_alive) ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    void Reset()
    {
        _object = nullptr;
        _alive.reset();
    }

    /// True when both name the same object (alive or not) or are both empty.
    friend bool operator==(const Handle& a, const Handle& b) { return a._object == b._object; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const
    {
        T* p = Get();
        if (!p) throw MissingReferenceError("the referenced object has been destroyed or was never set");
        return *p;
    }

    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

} // namespace engine
