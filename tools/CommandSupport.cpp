/*
 * Turns command-line words and pack files into checked values, with an empty optional for failure.
 * ReadPackOrSay reports its own errors, while ParseUnsigned and ParseCount stay silent and leave
 * the message to their caller. Text from outside goes through PrintableExcerpt before it is
 * printed.
 */
#include "CommandSupport.h"

#include <charconv>
#include <limits>
#include <ostream>

#include "LevelTool.h"
#include "core/data/PrintableExcerpt.h"
#include "core/format/LevelParser.h"

namespace Tools
{

int UsageError(std::ostream& err, const std::string& what)
{
    err << "error: " << Core::Data::PrintableExcerpt(what) << " (run 'quorlet-levels help' for usage)\n";
    return LevelTool::Usage;
}

std::optional<Core::Game::LevelPack> ReadPackOrSay(const std::string& path, std::ostream& err)
{
    auto result = Core::Game::LevelParser::ReadLevelPackFile(path);
    if (!result)
    {
        err << "error: " << Core::Data::PrintableExcerpt(path) << ": "
            << Core::Data::PrintableExcerpt(result.Error()) << "\n";
        return std::nullopt;
    }
    return std::move(result).TakeOptional();
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: 18446744073709551616 overflows and sets the error code, while "12x"
    // parses as 12 but stops before the end.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseCount(std::string_view text)
{
    const auto value = ParseUnsigned(text);
    // Compared in 64 bits before narrowing, so 2147483648 is refused instead of turning negative.
    if (!value || *value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

} // namespace Tools
