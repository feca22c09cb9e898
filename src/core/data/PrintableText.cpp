/*
 * Walks the text piece by piece as Base::Utf8::Split cuts it and appends each piece to the result,
 * either unchanged or as a visible escape.
 */
#include "core/data/PrintableText.h"

#include <cstdio>

#include "base/Utf8.h"

namespace Core::Data
{

namespace
{

void AppendHex(std::string& out, const char* format, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

} // namespace

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const std::string_view piece : Base::Utf8::Split(text))
    {
        const auto first = static_cast<unsigned char>(piece.front());
        if (piece.size() == 1 && first >= 0x80)
        {
            AppendHex(out, "\\x%02X", first); // a byte that starts no UTF-8 sequence
            continue;
        }
        // Past the check above, a one-byte piece is ASCII and is its own code point, so only
        // longer pieces need decoding.
        const char32_t codePoint = piece.size() == 1 ? first : Base::Utf8::Decode(piece).front();
        if (codePoint == '\n')
            out += "\\n";
        else if (codePoint == '\t')
            out += "\\t";
        else if (codePoint == '\r')
            out += "\\r";
        else if (codePoint < 0x20 || codePoint == 0x7f)
            AppendHex(out, "\\x%02X", static_cast<unsigned>(codePoint));
        else if (codePoint >= 0x80 && codePoint <= 0x9f)
            AppendHex(out, "\\u%04X", static_cast<unsigned>(codePoint));
        else
            out.append(piece);
    }
    return out;
}

} // namespace Core::Data
