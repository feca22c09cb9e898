#pragma once
// A multicast event between components: subscribers are called in subscription order.
//
//   engine::Event<int> PuzzleWin;
//   auto token = PuzzleWin.Subscribe([](int level) { ... });
//   PuzzleWin.Invoke(3);
//   PuzzleWin.Unsubscribe(token);
//
// Raising is re-entrant and safe against changes made by the subscribers themselves: a
// subscriber added while the event is being raised is first called on the next raise; one
// removed while it is being raised is not called any more, even later in the same raise.
// Invoke lets a subscriber's exception through to the caller; the game's notification helper
// uses ForEachSubscriber to call each one under its own error guard instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a subscriber; returns the token that removes it again (never 0). An empty handler
  /// is not added and yields 0.
  EventToken Subscribe(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>();
    entry->token = ++_lastToken;
    entry->handler = std::move(handler);
    _entries.push_back(std::move(entry));
    return _lastToken;
  }

  /// Removes the subscriber of `token`; false when there is none.
  bool Unsubscribe(EventToken token) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      if (_entries[i]->token == token && !_entries[i]->removed) {
        _entries[i]->removed = true;
        if (_raising == 0) _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        else _pendingErase = true;
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& e : _entries) e->removed = true;
    if (_raising == 0) _entries.clear();
    else _pendingErase = true;
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e->removed ? 0 : 1;
    return n;
  }
  bool Empty() const { return SubscriberCount() == 0; }

  /// Calls every subscriber with `args`.
  template <class... CallArgs>
  void Invoke(CallArgs&&... args) {
    ForEachSubscriber([&](const Handler& h) { h(args...); });
  }
  template <class... CallArgs>
  void operator()(CallArgs&&... args) {
    Invoke(std::forward<CallArgs>(args)...);
  }

  /// Calls `call(handler)` for every subscriber, in order, with the same safety rules as Invoke.
  template <class Call>
  void ForEachSubscriber(Call&& call) {
    RaiseScope scope(*this);
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = _entries[i];  // keeps the handler alive while it runs
      if (!entry->removed) call(static_cast<const Handler&>(entry->handler));
    }
  }

 private:
  struct Entry {
    EventToken token = 0;
    Handler handler;
    bool removed = false;
  };

  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e) { ++event._raising; }
    ~RaiseScope() {
      if (--event._raising == 0 && event._pendingErase) {
        std::erase_if(event._entries, [](const std::shared_ptr<Entry>& x) { return x->removed; });
        event._pendingErase = false;
      }
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    Event& event;
  };

  std::vector<std::shared_ptr<Entry>> _entries;
  EventToken _lastToken = 0;
  int _raising = 0;
  bool _pendingErase = false;
};

}  // namespace engine
