#include "core/data/RealText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Core::Data
{

namespace
{

// The C library reads and writes '.' as the decimal point in the "C" locale, which the game
// never leaves; a locale with another point is undone here all the same.
char LocalePoint()
{
    char probe[8];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    return probe[1];
}

void Swap(std::string& text, char from, char to)
{
    if (from == to) return;
    for (char& c : text)
        if (c == from) c = to;
}

bool IsDecimalNotation(std::string_view text)
{
    // A leading '+' is the caller's to strip, as the standard reader takes none.
    if (text.empty() || text.front() == '+') return false;
    bool digit = false;
    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return false;
    }
    return digit;
}

} // namespace

namespace RealTextDetail
{

std::string ShortestWithCLibrary(double value)
{
    if (!std::isfinite(value)) return "0";
    // The fewest significant digits that read back exactly; 17 always do.
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision)
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    std::string text = buffer;
    Swap(text, LocalePoint(), '.');
    return text;
}

std::optional<double> ParseWithCLibrary(std::string_view text)
{
    if (!IsDecimalNotation(text)) return std::nullopt;
    std::string copy(text);
    Swap(copy, '.', LocalePoint());
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace RealTextDetail

std::string ShortestRealText(double value)
{
#if defined(__cpp_lib_to_chars)
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
#else
    return RealTextDetail::ShortestWithCLibrary(value);
#endif
}

std::optional<double> ParseRealText(std::string_view text)
{
#if defined(__cpp_lib_to_chars)
    if (!IsDecimalNotation(text)) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
#else
    return RealTextDetail::ParseWithCLibrary(text);
#endif
}

} // namespace Core::Data
