#pragma once
// A callback with an identity.
//
// The scheduler finds, pauses and removes tasks by their callback, and a multicast callback
// unsubscribes a subscriber by its callback, so two callbacks must be comparable: "the same
// target and the same function". A bare std::function cannot be compared, so a Delegate keeps,
// beside the callable, who it calls (the target object, or none) and which function (a member
// function, a free function, or - for a lambda - the identity of the lambda it was made from).
//
//   Delegate<void()> a{this, &Foo::OnTick};   // equal to every other {this, &Foo::OnTick}
//   Delegate<void()> b{&FreeFunction};        // equal to every other {&FreeFunction}
//   Delegate<void()> c{[this] { ... }};       // a lambda: equal only to copies of c
//
// Copies share their identity and may be handed between threads; a Delegate is immutable once
// built.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

template <class Signature> class Delegate;

template <class R, class... Args> class Delegate<R(Args...)>
{
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {} // NOLINT(google-explicit-constructor): "none", as in `cb = nullptr`

    // A member function of an object. Two delegates of the same object and member compare equal.
    // When the object is a scene object or component, the call checks that it is still there:
    // calling a destroyed one raises engine::MissingReferenceError (which MyTools::Notify logs)
    // instead of touching freed memory.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, T*, Args...>
    Delegate(T* target, Method method)
        : _call(target ? Bind(target, method) : Call{}), _target(target ? ObjectAddress(target) : nullptr),
          _function(target ? std::make_shared<const FunctionKeyOf<Method>>(method) : nullptr)
    {
    }

    // A free or static function. Two delegates of the same function compare equal.
    Delegate(R (*function)(Args...)) // NOLINT(google-explicit-constructor)
        : _call(function ? Call(function) : Call{}),
          _function(function ? std::make_shared<const FunctionKeyOf<R (*)(Args...)>>(function) : nullptr)
    {
    }

    // Any other callable (a lambda, a bound expression). It gets an identity of its own: the
    // delegate equals its copies and nothing else, like a closure that is made anew.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && !std::is_function_v<std::remove_reference_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        Delegate(F&& callable) // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)
        : _call(std::forward<F>(callable)), _function(std::make_shared<const UniqueKey>())
    {
    }

    R operator()(Args... args) const { return _call(std::forward<Args>(args)...); }
    R Invoke(Args... args) const { return _call(std::forward<Args>(args)...); }

    explicit operator bool() const noexcept { return static_cast<bool>(_call); }

    // The object the delegate calls, or none for free functions and lambdas.
    const void* Target() const noexcept { return _target; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept
    {
        if (a._target != b._target) return false;
        if (a._function == b._function) return true;
        return a._function && b._function && a._function->Same(*b._function);
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return !a; }

private:
    using Call = std::function<R(Args...)>;

    struct FunctionKey
    {
        virtual ~FunctionKey() = default;
        virtual bool Same(const FunctionKey& other) const noexcept = 0;
    };
    template <class F> struct FunctionKeyOf final : FunctionKey
    {
        explicit FunctionKeyOf(F f) : function(f) {}
        bool Same(const FunctionKey& other) const noexcept override
        {
            const auto* o = dynamic_cast<const FunctionKeyOf*>(&other);
            return o != nullptr && o->function == function;
        }
        F function;
    };
    struct UniqueKey final : FunctionKey
    {
        bool Same(const FunctionKey& other) const noexcept override { return &other == this; }
    };

    template <class T, class Method> static Call Bind(T* target, Method method)
    {
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<T>>)
        {
            return [target, method, alive = target->AliveFlag()](Args... args) -> R
            {
                if (!*alive) throw engine::MissingReferenceError("the callback's object has been destroyed");
                return std::invoke(method, target, std::forward<Args>(args)...);
            };
        }
        else
        {
            return [target, method](Args... args) -> R
            { return std::invoke(method, target, std::forward<Args>(args)...); };
        }
    }

    // The address that names the object itself, whichever base class the pointer was taken from.
    template <class T> static const void* ObjectAddress(T* object) noexcept
    {
        if constexpr (std::is_polymorphic_v<T>)
        {
            return dynamic_cast<const void*>(object);
        }
        else
        {
            return static_cast<const void*>(object);
        }
    }

    Call _call;
    const void* _target = nullptr;
    std::shared_ptr<const FunctionKey> _function;
};
