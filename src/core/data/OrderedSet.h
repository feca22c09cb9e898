#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Core::Data
{

// A hash set that iterates in the order its elements were added.
//
// The board relies on iteration orders: a node's fields in the order they were entered, an
// island's nodes and fields in the order they were gathered, the board's nodes in placement
// order. Those orders decide which island object survives a join, which path the push
// animation follows and in which order push targets are listed, so every such collection is
// one of these. Removing an element closes its gap (later elements keep their relative order);
// adding an element again appends it at the end. Removal is linear, which is fine for boards
// of a few dozen items.
template <typename T, typename Hash = std::hash<T>, typename Eq = std::equal_to<T>> class OrderedSet
{
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    // True when the element was not there yet.
    bool Add(const T& item)
    {
        if (_index.contains(item)) return false;
        _index.emplace(item, _items.size());
        _items.push_back(item);
        return true;
    }

    // True when the element was there.
    bool Remove(const T& item)
    {
        auto it = _index.find(item);
        if (it == _index.end()) return false;
        const std::size_t pos = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < _items.size(); ++i)
            _index[_items[i]] = i;
        return true;
    }

    bool Contains(const T& item) const { return _index.contains(item); }
    void Clear()
    {
        _items.clear();
        _index.clear();
    }
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }

    // The elements in insertion order.
    const std::vector<T>& Items() const { return _items; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

private:
    std::vector<T> _items;
    std::unordered_map<T, std::size_t, Hash, Eq> _index;
};

// A hash map that iterates in the order its keys were first added; same rules as OrderedSet.
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedMap
{
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Sets the value of `key`; a new key goes to the end, an existing one keeps its place.
    void Set(const K& key, V value)
    {
        auto it = _index.find(key);
        if (it != _index.end())
        {
            _items[it->second].second = std::move(value);
            return;
        }
        _index.emplace(key, _items.size());
        _items.emplace_back(key, std::move(value));
    }

    bool Remove(const K& key)
    {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        const std::size_t pos = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < _items.size(); ++i)
            _index[_items[i].first] = i;
        return true;
    }

    bool ContainsKey(const K& key) const { return _index.contains(key); }

    // The value of `key`, or nullptr.
    const V* Find(const K& key) const
    {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_items[it->second].second;
    }

    void Clear()
    {
        _items.clear();
        _index.clear();
    }
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }

    const std::vector<value_type>& Items() const { return _items; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    // The values in key order of insertion.
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(_items.size());
        for (const auto& [key, value] : _items)
            values.push_back(value);
        return values;
    }

private:
    std::vector<value_type> _items;
    std::unordered_map<K, std::size_t, Hash, Eq> _index;
};

} // namespace Core::Data
