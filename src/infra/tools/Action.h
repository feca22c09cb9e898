#pragma once
// A multicast callback: an ordered list of subscribers, each a Delegate.
//
// Subscribing appends; unsubscribing removes the latest subscription of an equal delegate (the
// same target and function), so subscribing twice needs two unsubscriptions. An Action with no
// subscribers is "none". Subscribers are called through MyTools::Notify, which walks a copy of
// the list taken when the call starts (a subscriber may unsubscribe itself or others while the
// callback is being raised) and keeps one failing subscriber from stopping the rest.
#include <algorithm>
#include <cstddef>
#include <vector>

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
        _subscribers.clear();
        Subscribe(std::move(subscriber));
        return *this;
    }
    Action& operator=(std::nullptr_t)
    {
        _subscribers.clear();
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
        if (subscriber) _subscribers.push_back(std::move(subscriber));
    }

    // Removes the most recent subscription equal to `subscriber`; false when there is none.
    bool Unsubscribe(const Subscriber& subscriber)
    {
        if (!subscriber) return false;
        auto it = std::find(_subscribers.rbegin(), _subscribers.rend(), subscriber);
        if (it == _subscribers.rend()) return false;
        _subscribers.erase(std::next(it).base());
        return true;
    }

    bool Contains(const Subscriber& subscriber) const
    {
        return std::find(_subscribers.begin(), _subscribers.end(), subscriber) != _subscribers.end();
    }

    void Clear() noexcept { _subscribers.clear(); }

    explicit operator bool() const noexcept { return !_subscribers.empty(); }
    friend bool operator==(const Action& a, std::nullptr_t) noexcept { return a._subscribers.empty(); }

    std::size_t Count() const noexcept { return _subscribers.size(); }
    const std::vector<Subscriber>& Subscribers() const noexcept { return _subscribers; }

private:
    std::vector<Subscriber> _subscribers;
};
