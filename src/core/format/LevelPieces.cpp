// The pack's text joined from each level's text, kept between saves (see LevelPieces.h).

#include "core/format/LevelPieces.h"

#include <utility>

#include "core/format/LevelParser.h"
#include "core/format/LevelText.h"

namespace Core::Game::LevelFormat
{

void LevelPieces::Update(std::size_t index, const std::shared_ptr<const LevelList::Chunk>& chunk)
{
    if (index >= _chunks.size()) _chunks.resize(index + 1);
    ChunkPieces& kept = _chunks[index];
    if (kept.Chunk == chunk) return;
    std::vector<Piece> pieces(chunk->size());
    for (std::size_t i = 0; i < chunk->size(); ++i)
    {
        // A record equal to the one the kept piece was made from writes the same text.
        if (kept.Chunk && i < kept.Chunk->size() && i < kept.Levels.size() && (*kept.Chunk)[i] == (*chunk)[i])
        {
            pieces[i] = std::move(kept.Levels[i]);
            continue;
        }
        LevelText write(&pieces[i].Text);
        write.Record((*chunk)[i]);
        pieces[i].Values = write.Values();
    }
    kept.Chunk = chunk;
    kept.Levels = std::move(pieces);
}

Base::Result<std::string> LevelPieces::CheckedText(const LevelPack& pack)
{
    const LevelList& levels = pack.Levels();
    const std::size_t count = levels.ChunkCount();
    try
    {
        for (std::size_t c = 0; c < count; ++c)
            Update(c, levels.ChunkAt(c));
        _chunks.resize(count);
    }
    catch (...)
    {
        // Half-made pieces are not kept: the next save starts afresh.
        _chunks.clear();
        throw;
    }
    const auto each = [&](LevelText& out)
    {
        for (const auto& chunk : _chunks)
            for (const auto& piece : chunk.Levels)
                out.Piece(piece.Text, piece.Values);
    };
    LevelText measure(nullptr);
    measure.PackAround(pack, [&] { each(measure); });
    if (measure.Bytes() > LevelParser::MaxFileBytes || measure.Values() > LevelParser::MaxValues)
    {
        // A pack too big to write keeps no pieces either.
        _chunks.clear();
        if (measure.Bytes() > LevelParser::MaxFileBytes)
            return Base::Result<std::string>::Fail(
                "the pack's text would be " + std::to_string(measure.Bytes()) + " bytes, more than the " +
                std::to_string(LevelParser::MaxFileBytes) + " a level file may hold");
        return Base::Result<std::string>::Fail(
            "the pack would hold " + std::to_string(measure.Values()) + " values, more than the " +
            std::to_string(LevelParser::MaxValues) + " a level file may hold");
    }
    std::string text;
    text.reserve(measure.Bytes());
    LevelText write(&text);
    write.PackAround(pack, [&] { each(write); });
    return Base::Result<std::string>::Ok(std::move(text));
}

} // namespace Core::Game::LevelFormat
