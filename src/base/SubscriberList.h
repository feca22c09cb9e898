#pragma once
// The one rule for multicast callbacks, shared by engine::Event, Action (and so MyTools::Notify)
// and the gesture registry:
//
//   - subscribers are called in the order they were added;
//   - one removed while the list is being raised is not called any more, even later in that
//     same raise;
//   - one added while the list is being raised is first called on the next raise;
//   - raising is re-entrant (a subscriber may raise the same list again) and an exception from
//     a subscriber leaves the list consistent.
//
//   Base::SubscriberList<std::function<void(int)>> list;
//   const auto id = list.Add([](int n) { ... });
//   list.ForEach([&](const auto& handler) { handler(3); });
//   list.Remove(id);
//
// Entries removed during a raise are marked and erased when the outermost raise ends, so the
// indices a raise walks never move. A copy of a list is a new list with the same live
// subscribers (its own entries).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Base
{

template <class Handler> class SubscriberList
{
public:
    using Id = std::uint64_t;

    SubscriberList() = default;
    SubscriberList(const SubscriberList& other) { CopyLive(other); }
    SubscriberList& operator=(const SubscriberList& other)
    {
        if (this != &other)
        {
            SubscriberList copy(other);
            Clear();
            for (auto& entry : copy._entries)
                Add(std::move(entry->handler));
        }
        return *this;
    }
    SubscriberList(SubscriberList&&) noexcept = default;
    SubscriberList& operator=(SubscriberList&&) noexcept = default;
    ~SubscriberList() = default;

    // Appends a subscriber; the returned id (never 0) removes it again.
    Id Add(Handler handler)
    {
        auto entry = std::make_shared<Entry>();
        entry->id = ++_lastId;
        entry->handler = std::move(handler);
        _entries.push_back(std::move(entry));
        return _lastId;
    }

    // Removes the subscriber `id`; false when there is none (or it is already removed).
    bool Remove(Id id)
    {
        for (auto& entry : _entries)
            if (entry->id == id && !entry->removed)
            {
                MarkRemoved(*entry);
                return true;
            }
        return false;
    }

    // Removes the most recently added live subscriber for which `match(handler)` holds.
    template <class Match> bool RemoveLast(Match&& match)
    {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (!(*it)->removed && match(static_cast<const Handler&>((*it)->handler)))
            {
                MarkRemoved(**it);
                return true;
            }
        return false;
    }

    void Clear()
    {
        for (auto& entry : _entries)
            entry->removed = true;
        if (_raising == 0)
            _entries.clear();
        else
            _pendingErase = true;
    }

    std::size_t Count() const
    {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->removed; }));
    }
    bool Empty() const { return Count() == 0; }

    template <class Match> bool AnyOf(Match&& match) const
    {
        return std::any_of(_entries.begin(), _entries.end(),
                           [&](const auto& e)
                           { return !e->removed && match(static_cast<const Handler&>(e->handler)); });
    }

    // The live subscribers, in order (a copy).
    std::vector<Handler> Live() const
    {
        std::vector<Handler> live;
        for (const auto& e : _entries)
            if (!e->removed) live.push_back(e->handler);
        return live;
    }

    // Calls `call(handler)` for every subscriber that was there when the raise began and has
    // not been removed since, in order.
    template <class Call> void ForEach(Call&& call)
    {
        RaiseScope scope(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            std::shared_ptr<Entry> entry = _entries[i]; // keeps the handler alive while it runs
            if (!entry->removed) call(static_cast<const Handler&>(entry->handler));
        }
    }

private:
    struct Entry
    {
        Id id = 0;
        Handler handler;
        bool removed = false;
    };

    struct RaiseScope
    {
        explicit RaiseScope(SubscriberList& l) : list(l) { ++list._raising; }
        ~RaiseScope()
        {
            if (--list._raising == 0 && list._pendingErase)
            {
                std::erase_if(list._entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
                list._pendingErase = false;
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        SubscriberList& list;
    };

    void MarkRemoved(Entry& entry)
    {
        entry.removed = true;
        if (_raising == 0)
            std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        else
            _pendingErase = true;
    }

    void CopyLive(const SubscriberList& other)
    {
        for (const auto& e : other._entries)
            if (!e->removed) Add(e->handler);
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    Id _lastId = 0;
    int _raising = 0;
    bool _pendingErase = false;
};

} // namespace Base
