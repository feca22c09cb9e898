#pragma once

// The text of each level of the player's pack, kept from one save to the next: a save after a
// move changes one record, so only that level's text is made again and the file is joined from
// the pieces. The result is the text LevelText writes for the whole pack, byte for byte.
//
// A piece is kept per chunk of the level list (see LevelList): a chunk the list still points
// at has not changed, so its pieces hold as they are; a new chunk's levels are compared with
// the records the pieces were made from, and only the levels that differ are written again.
// The pieces hold a reference to the chunks they were made from, which keeps a chunk's address
// from being taken by another one while its pieces are kept.
//
// Not thread-safe: one writer uses it at a time (the save writer holds it under its lock).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "core/records/LevelList.h"
#include "core/records/LevelPack.h"

namespace Core::Game::LevelFormat
{

class LevelPieces
{
public:
    // The pack's text, or why the game must not write it (a text its own reader would refuse:
    // too long, or too many values).
    Base::Result<std::string> CheckedText(const LevelPack& pack);

    // Forgets every piece (the next text is made whole).
    void Clear() { _chunks.clear(); }

private:
    struct Piece
    {
        std::string Text;
        std::size_t Values = 0;
    };
    struct ChunkPieces
    {
        std::shared_ptr<const LevelList::Chunk> Chunk;
        std::vector<Piece> Levels;
    };

    // Brings the pieces of chunk `index` up to date with `chunk`.
    void Update(std::size_t index, const std::shared_ptr<const LevelList::Chunk>& chunk);

    std::vector<ChunkPieces> _chunks;
};

} // namespace Core::Game::LevelFormat
