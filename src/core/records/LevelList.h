#pragma once

// The levels of a pack, in order, kept in chunks of ChunkSize levels that copies of the list
// share. A chunk never changes once it is made: replacing a level makes a new chunk holding the
// new record and the chunk's other levels, and the list points at it from then on. A copy taken
// earlier keeps the chunks it had, so it goes on showing the levels as they were; that is what a
// save hands to the writer thread, which turns it into text while the game goes on changing its
// own list.
//
// Copying a list copies one pointer per chunk (32 for a thousand levels); replacing a level
// copies one chunk's records, whose node and arc lists are shared (see Level). Neither depends
// on what the levels hold.
//
// Read access is that of a constant std::vector<Level>: size, empty, [], at, front, back and
// random-access iterators; a list converts to a vector of its levels where one is needed.

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "core/records/Level.h"

namespace Core::Game
{

class LevelList
{
public:
    // Levels per chunk: a copy of the list copies size() / ChunkSize pointers, a replaced level
    // copies up to ChunkSize records.
    static constexpr std::size_t ChunkSize = 32;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Level;
        using difference_type = std::ptrdiff_t;
        using pointer = const Level*;
        using reference = const Level&;

        const_iterator() = default;

        reference operator*() const { return (*_list)[_index]; }
        pointer operator->() const { return &(*_list)[_index]; }
        reference operator[](difference_type n) const { return *(*this + n); }

        const_iterator& operator++()
        {
            ++_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++_index;
            return old;
        }
        const_iterator& operator--()
        {
            --_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --_index;
            return old;
        }
        const_iterator& operator+=(difference_type n)
        {
            _index = static_cast<std::size_t>(static_cast<difference_type>(_index) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a._index) - static_cast<difference_type>(b._index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a._index == b._index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a._index <=> b._index;
        }

    private:
        friend class LevelList;
        const_iterator(const LevelList* list, std::size_t index) : _list(list), _index(index) {}

        const LevelList* _list = nullptr;
        std::size_t _index = 0;
    };
    using iterator = const_iterator;
    using value_type = Level;
    using size_type = std::size_t;

    // No levels.
    LevelList() = default;
    // The levels in this order.
    explicit LevelList(std::vector<Level> levels);

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    // Level `index`, which must be below size().
    const Level& operator[](std::size_t index) const
    {
        return (*_chunks[index / ChunkSize])[index % ChunkSize];
    }
    // Level `index`; throws std::out_of_range when there is none.
    const Level& at(std::size_t index) const;
    const Level& front() const { return (*this)[0]; }
    const Level& back() const { return (*this)[_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _size}; }

    // A vector of the levels (a copy of each record; their lists stay shared).
    std::vector<Level> ToVector() const;
    operator std::vector<Level>() const { return ToVector(); } // NOLINT(google-explicit-constructor)

    // Replaces level `index`; false (nothing changed) when there is no such level. Copies taken
    // before keep the old record.
    bool Set(std::size_t index, Level level);

    // Level by level equality of the records.
    friend bool operator==(const LevelList& a, const LevelList& b);

    // The chunks themselves, for work that can be kept per chunk (a chunk never changes, so a
    // result made from it holds as long as the list still points at it).
    using Chunk = std::vector<Level>;
    std::size_t ChunkCount() const { return _chunks.size(); }
    const std::shared_ptr<const Chunk>& ChunkAt(std::size_t chunk) const { return _chunks[chunk]; }

private:
    std::vector<std::shared_ptr<const Chunk>> _chunks;
    std::size_t _size = 0;
};

} // namespace Core::Game
