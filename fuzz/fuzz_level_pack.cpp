// Fuzzes the level-pack reader with arbitrary bytes. Whatever the input, reading must not
// crash, hang or leak, and an unreadable pack must say why with a line number. A pack that
// reads must survive the writer: its text reads back to the same records and writes again to
// the same text. Each level that reads is also built into a board, since the game builds any
// level the reader accepts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/builders/GameBoardBuilder.h"
#include "core/format/LevelParser.h"

using Core::Game::LevelPack;
using Core::Game::LevelParser;

namespace
{

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_level_pack: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool HasNotANumber(const LevelPack& pack)
{
    for (const auto& level : pack.Levels())
        if (std::isnan(level.TimeElapsed())) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto result = LevelParser::DeserializeLevelPack(text);
    // The two ways in (records at once, or the serialised form first) agree on every text.
    const auto ser = LevelParser::ParseLevelPackSer(text);
    const std::string serError = ser ? std::string() : ser.Error();
    std::optional<LevelPack> converted;
    std::string convertError;
    if (ser)
    {
        auto pack = LevelParser::ToLevelPack(*ser);
        if (pack)
            converted = std::move(*pack);
        else
            convertError = pack.Error();
    }
    if (converted.has_value() != result.HasValue())
        Fail("the serialised form and the records disagree",
             result.Error() + " / " + serError + convertError);
    if (!result)
    {
        if (result.Error().rfind("line ", 0) != 0) Fail("an error without a line", result.Error());
        for (const char c : result.Error())
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                Fail("a control byte in the error", result.Error());
        if (result.Error() != (ser ? convertError : serError))
            Fail("the serialised form fails for another reason",
                 result.Error() + " / " + serError + convertError);
        return 0;
    }
    if (!HasNotANumber(*result) && !(*converted == *result))
        Fail("the serialised form converts to other records", text);

    const std::string written = LevelParser::ToYaml(*result);
    const auto back = LevelParser::DeserializeLevelPack(written);
    if (!back) Fail("written text does not read back", back.Error() + "\n" + written);
    if (!HasNotANumber(*result) && !(*back == *result))
        Fail("written text reads back to other records", written);
    if (LevelParser::ToYaml(*back) != written) Fail("writing again gives another text", written);

    // Building is linear-ish in the nodes; keep each run short.
    std::size_t nodes = 0;
    for (const auto& level : result->Levels())
    {
        nodes += level.Nodes().size() + level.Arcs().size();
        if (nodes > 4096) break;
        (void)Core::Builders::GameBoardBuilder::BuildBoard(level);
    }
    return 0;
}
