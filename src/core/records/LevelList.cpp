#include "core/records/LevelList.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace Core::Game
{

LevelList::LevelList(std::vector<Level> levels) : _size(levels.size())
{
    _chunks.reserve((levels.size() + ChunkSize - 1) / ChunkSize);
    for (std::size_t first = 0; first < levels.size(); first += ChunkSize)
    {
        const std::size_t last = std::min(levels.size(), first + ChunkSize);
        auto chunk = std::make_shared<Chunk>(
            std::make_move_iterator(levels.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(levels.begin() + static_cast<std::ptrdiff_t>(last)));
        _chunks.push_back(std::move(chunk));
    }
}

const Level& LevelList::at(std::size_t index) const
{
    if (index >= _size)
        throw std::out_of_range("level " + std::to_string(index) + " of a list of " + std::to_string(_size));
    return (*this)[index];
}

std::vector<Level> LevelList::ToVector() const
{
    std::vector<Level> levels;
    levels.reserve(_size);
    for (const auto& chunk : _chunks)
        levels.insert(levels.end(), chunk->begin(), chunk->end());
    return levels;
}

bool LevelList::Set(std::size_t index, Level level)
{
    if (index >= _size) return false;
    // The chunk may be shared with a snapshot on the writer thread: it is never written to,
    // only replaced by a copy holding the new record. The copy is made before anything changes,
    // so a failed allocation leaves the list as it was.
    auto& slot = _chunks[index / ChunkSize];
    auto chunk = std::make_shared<Chunk>(*slot);
    (*chunk)[index % ChunkSize] = std::move(level);
    slot = std::move(chunk);
    return true;
}

bool operator==(const LevelList& a, const LevelList& b)
{
    if (a._size != b._size) return false;
    for (std::size_t c = 0; c < a._chunks.size(); ++c)
        if (a._chunks[c] != b._chunks[c] && *a._chunks[c] != *b._chunks[c]) return false;
    return true;
}

} // namespace Core::Game
