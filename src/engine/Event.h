#pragma once
// A multicast event between components: subscribers are called in subscription order.
//
//   engine::Event<int> PuzzleWin;
//   auto token = PuzzleWin.Subscribe([](int level) { ... });
//   PuzzleWin.Invoke(3);
//   PuzzleWin.Unsubscribe(token);
//
// Subscribers follow the one multicast rule of Base::SubscriberList: one added while the event
// is being raised is first called on the next raise; one removed while it is being raised is
// not called any more, even later in the same raise; raising is re-entrant.
// Invoke lets a subscriber's exception through to the caller; the game's notification helper
// uses ForEachSubscriber to call each one under its own error guard instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "base/SubscriberList.h"

namespace engine
{

using EventToken = std::uint64_t;

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a subscriber; returns the token that removes it again (never 0). An empty handler
    /// is not added and yields 0.
    EventToken Subscribe(Handler handler)
    {
        if (!handler) return 0;
        return _subscribers.Add(std::move(handler));
    }

    /// Removes the subscriber of `token`; false when there is none.
    bool Unsubscribe(EventToken token) { return token != 0 && _subscribers.Remove(token); }

    void Clear() { _subscribers.Clear(); }

    std::size_t SubscriberCount() const { return _subscribers.Count(); }
    bool Empty() const { return _subscribers.Empty(); }

    /// Calls every subscriber with `args`.
    template <class... CallArgs> void Invoke(CallArgs&&... args)
    {
        ForEachSubscriber([&](const Handler& h) { h(args...); });
    }
    template <class... CallArgs> void operator()(CallArgs&&... args)
    {
        Invoke(std::forward<CallArgs>(args)...);
    }

    /// Calls `call(handler)` for every subscriber, in order, with the same rules as Invoke.
    template <class Call> void ForEachSubscriber(Call&& call)
    {
        _subscribers.ForEach(std::forward<Call>(call));
    }

private:
    Base::SubscriberList<Handler> _subscribers;
};

} // namespace engine
