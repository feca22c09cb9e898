#pragma once
// A multicast callback: an ordered list of subscribers, each a Delegate.
//
// Subscribing appends; unsubscribing removes the latest subscription of an equal delegate (the
// same target and function), so subscribing twice needs two unsubscriptions. An Action with no
// subscribers is "none". Subscribers are called through MyTools::Notify, which keeps one failing
// subscriber from stopping the rest, under the one multicast rule (Base::SubscriberList): one
// removed while the callback is being raised is not called later in that raise, one added is
// first called on the next.
#include <cstddef>
#include <utility>
#include <vector>

#include "base/SubscriberList.h"
#include "infra/tools/Delegate.h"

template <class... Args> class Action
{
public:
    using Subscriber = Delegate<void(Args...)>;

    Action() = default;
    Action(std::nullptr_t) {}                                           // NOLINT(google-explicit-constructor)
    Action(Subscriber subscriber) { Subscribe(std::move(subscriber)); } // NOLINT(google-explicit-constructor)

    // Replaces every subscriber with this one (none clears the list).
    Action& operator=(Subscriber subscriber)
    {
        _subscribers.Clear();
        Subscribe(std::move(subscriber));
        return *this;
    }
    Action& operator=(std::nullptr_t)
    {
        _subscribers.Clear();
        return *this;
    }

    Action& operator+=(Subscriber subscriber)
    {
        Subscribe(std::move(subscriber));
        return *this;
    }
    Action& operator-=(const Subscriber& subscriber)
    {
        Unsubscribe(subscriber);
        return *this;
    }

    void Subscribe(Subscriber subscriber)
    {
        if (subscriber) _subscribers.Add(std::move(subscriber));
    }

    // Removes the most recent subscription equal to `subscriber`; false when there is none.
    bool Unsubscribe(const Subscriber& subscriber)
    {
        if (!subscriber) return false;
        return _subscribers.RemoveLast([&](const Subscriber& s) { return s == subscriber; });
    }

    bool Contains(const Subscriber& subscriber) const
    {
        return _subscribers.AnyOf([&](const Subscriber& s) { return s == subscriber; });
    }

    void Clear() { _subscribers.Clear(); }

    explicit operator bool() const { return !_subscribers.Empty(); }
    friend bool operator==(const Action& a, std::nullptr_t) { return a._subscribers.Empty(); }

    std::size_t Count() const { return _subscribers.Count(); }
    // The live subscribers, in order (a copy).
    std::vector<Subscriber> Subscribers() const { return _subscribers.Live(); }

    // Calls `call(subscriber)` for each subscriber under the multicast rule. A raise changes
    // nothing the caller can see, so it is allowed on a const Action.
    template <class Call> void ForEachSubscriber(Call&& call) const
    {
        _subscribers.ForEach(std::forward<Call>(call));
    }

private:
    mutable Base::SubscriberList<Subscriber> _subscribers;
};
