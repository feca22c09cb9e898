#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Core::Data
{

// A set of pointers that iterates in the order its elements were gathered, like OrderedSet,
// and that can also take a batch of elements at its front. An island's node and field sets are
// of this kind: when two islands join, the result lists the surviving island's elements first
// and the other's after them, and the join costs only the smaller of the two sets: the larger
// one's storage is kept, and the smaller one's elements are put in front of it or after it.
//
// Elements sit in one buffer with free room at both ends; each carries a sequence number that
// fixes its place, so putting elements in front renumbers nothing. A removed element leaves a
// hole (a null pointer) that iteration skips; holes are squeezed out once they outnumber the
// elements. Adding, finding and removing are constant time on average.
template <typename T, typename Hash = std::hash<T>> class GatheredSet
{
    static_assert(std::is_pointer_v<T>, "the set keeps null pointers as holes");

public:
    using value_type = T;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const T* at, const T* end) : _at(at), _end(end) { Skip(); }
        reference operator*() const { return *_at; }
        const_iterator& operator++()
        {
            ++_at;
            Skip();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _at == other._at; }

    private:
        void Skip()
        {
            while (_at != _end && *_at == nullptr)
                ++_at;
        }
        const T* _at = nullptr;
        const T* _end = nullptr;
    };

    // True when the element was not there yet; it goes to the end.
    bool Add(T item)
    {
        if (item == nullptr || _seq.contains(item)) return false;
        if (_last == _buffer.size()) Regrow(0, 1);
        _seq.emplace(item, static_cast<std::ptrdiff_t>(_last) - _origin);
        _buffer[_last++] = item;
        ++_count;
        return true;
    }

    // True when the element was there.
    bool Remove(T item)
    {
        auto it = _seq.find(item);
        if (it == _seq.end()) return false;
        _buffer[static_cast<std::size_t>(it->second + _origin)] = nullptr;
        _seq.erase(it);
        --_count;
        if (_count == 0)
            Clear();
        else if (_last - _first > 2 * _count + 8)
            Regrow(0, 0);
        return true;
    }

    bool Contains(T item) const { return _seq.contains(item); }
    void Clear()
    {
        _buffer.clear();
        _seq.clear();
        _first = _last = _count = 0;
        _origin = 0;
    }
    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    const_iterator begin() const { return {Data() + _first, Data() + _last}; }
    const_iterator end() const { return {Data() + _last, Data() + _last}; }

    // Adds every element of `other` that is not here yet, at the end, in `other`'s order.
    void AddAll(const GatheredSet& other)
    {
        for (T item : other)
            Add(item);
    }

    // Puts every element of `other` that is not here yet in front of this set's elements, in
    // `other`'s order; the elements already here keep their place after them. Costs `other`'s
    // size, whatever this set's.
    void AddAllInFront(const GatheredSet& other)
    {
        std::size_t fresh = 0;
        for (T item : other)
            fresh += Contains(item) ? 0 : 1;
        if (fresh == 0) return;
        if (_first < fresh) Regrow(fresh, 0);
        std::size_t at = _first - fresh;
        _first = at;
        for (T item : other)
        {
            if (Contains(item)) continue;
            _seq.emplace(item, static_cast<std::ptrdiff_t>(at) - _origin);
            _buffer[at++] = item;
            ++_count;
        }
    }

    // Becomes this set's elements followed by those of `other` that were not here, in their
    // orders; `other` is left empty. Costs the smaller of the two sets: when `other` is the
    // larger, its storage is kept and this set's elements go in front of it.
    void Absorb(GatheredSet& other)
    {
        if (&other == this) return;
        if (Count() >= other.Count())
        {
            AddAll(other);
            other.Clear();
            return;
        }
        for (T item : *this)
            other.Remove(item);
        other.AddAllInFront(*this);
        *this = std::move(other);
        other.Clear();
    }

private:
    const T* Data() const { return _buffer.data(); }

    // Copies the elements into a new buffer with at least `front` free places before them and
    // `back` after them (and as many again to grow into), squeezing out the holes.
    void Regrow(std::size_t front, std::size_t back)
    {
        const std::size_t room = _count + front + back;
        const std::size_t slack = std::max<std::size_t>(room, 4);
        std::vector<T> grown(room + 2 * slack, nullptr);
        std::size_t at = slack + front;
        const std::size_t first = at;
        for (std::size_t i = _first; i < _last; ++i)
        {
            T item = _buffer[i];
            if (item == nullptr) continue;
            _seq[item] = static_cast<std::ptrdiff_t>(at) - static_cast<std::ptrdiff_t>(first);
            grown[at++] = item;
        }
        _buffer = std::move(grown);
        _first = first;
        _last = at;
        _origin = static_cast<std::ptrdiff_t>(first);
    }

    std::vector<T> _buffer;                           // [_first, _last) holds elements and holes
    std::unordered_map<T, std::ptrdiff_t, Hash> _seq; // element -> its place - _origin
    std::size_t _first = 0, _last = 0;
    std::size_t _count = 0;
    std::ptrdiff_t _origin = 0; // buffer index of sequence number 0
};

} // namespace Core::Data
