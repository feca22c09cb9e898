#include "core/data/PrintableText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Core::Data
{

namespace
{

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0 when the
// bytes there are not one.
std::size_t SequenceAt(std::string_view text, std::size_t i, std::uint32_t& codePoint)
{
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    if (c < 0x80)
    {
        codePoint = c;
        return 1;
    }
    if (c >= 0xc2 && c <= 0xdf)
    {
        extra = 1;
        codePoint = c & 0x1fu;
    }
    else if (c >= 0xe0 && c <= 0xef)
    {
        extra = 2;
        codePoint = c & 0x0fu;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        extra = 3;
        codePoint = c & 0x07u;
    }
    else
        return 0;
    if (i + extra >= text.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    if ((extra == 2 && (codePoint < 0x800 || (codePoint >= 0xd800 && codePoint <= 0xdfff))) ||
        (extra == 3 && (codePoint < 0x10000 || codePoint > 0x10ffff)))
        return 0;
    return extra + 1;
}

void AppendHex(std::string& out, const char* format, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

} // namespace

bool IsUtf8(std::string_view text)
{
    std::uint32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i, codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::uint32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i, codePoint);
        if (length == 0)
        {
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (codePoint == '\n')
            out += "\\n";
        else if (codePoint == '\t')
            out += "\\t";
        else if (codePoint == '\r')
            out += "\\r";
        else if (codePoint < 0x20 || codePoint == 0x7f)
            AppendHex(out, "\\x%02X", codePoint);
        else if (codePoint >= 0x80 && codePoint <= 0x9f)
            AppendHex(out, "\\u%04X", codePoint);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace Core::Data
