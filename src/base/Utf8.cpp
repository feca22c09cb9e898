/*
 * Walks UTF-8 text one sequence at a time to check, decode, split, count or escape it. The walking
 * functions all rest on SequenceAt, which gives the length of the sequence at an index, or 0 for a
 * byte that starts none. On 0 the two checks answer false, while the others take that single byte
 * and go on, so each loop moves forward and ends. Append works the other way, from code point to
 * bytes, without the decoder.
 */
#include "base/Utf8.h"

#include <cstdio>
#include <limits>

namespace Base::Utf8
{
namespace
{

// The length in bytes of the well-formed sequence at text[i], with its code point, or 0 when
// the byte there starts none.
std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& codePoint)
{
    // Plain char may be signed; without the cast a byte such as 0xE4 could be negative and pass
    // the ASCII test.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        cp = lead & 0x1Fu;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        cp = lead & 0x0Fu;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        cp = lead & 0x07u;
    }
    else
        return 0;
    // Tested before any continuation byte is read, so a sequence cut off at the end gives 0
    // instead of reading past the view.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters either.
    static constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Minimum is indexed by length: C0 80 decodes to 0, below 0x80, and is refused. codePoint is
    // not written on failure, so callers must look at the length first.
    if (cp < Minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

} // namespace

bool IsValid(std::string_view text)
{
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i, cp);
        out.push_back(length == 0 ? U'\uFFFD' : cp);
        // Only one byte is skipped after a failure, so E4 B8 41 gives U+FFFD twice and then 'A'.
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> points;
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        std::size_t length = SequenceAt(text, i, cp);
        if (length == 0) length = 1;
        // The views point into the caller's text and are valid only as long as it is.
        points.push_back(text.substr(i, length));
        i += length;
    }
    return points;
}

std::size_t CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
    {
        const std::size_t length = SequenceAt(text, i, cp);
        i += length == 0 ? 1 : length;
    }
    return count;
}

void Append(std::string& out, char32_t cp)
{
    // Replaced before the length is chosen, so a surrogate comes out as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

namespace
{

// The escape of one byte or code point (\xNN, \uNNNN) written into `buffer`.
std::string_view Escape(char (&buffer)[8], const char* format, unsigned value)
{
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    return std::string_view(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace

std::size_t AppendPrintable(std::string& out, std::string_view text, std::size_t maxBytes)
{
    char buffer[8];
    std::size_t i = 0;
    while (i < text.size())
    {
        char32_t cp = 0;
        const std::size_t length = SequenceAt(text, i, cp);
        std::string_view piece;
        if (length == 0) // a byte that starts no UTF-8 sequence
            piece = Escape(buffer, "\\x%02X", static_cast<unsigned char>(text[i]));
        else if (cp == '\n')
            piece = "\\n";
        else if (cp == '\t')
            piece = "\\t";
        else if (cp == '\r')
            piece = "\\r";
        else if (cp < 0x20 || cp == 0x7f)
            piece = Escape(buffer, "\\x%02X", static_cast<unsigned>(cp));
        else if (cp >= 0x80 && cp <= 0x9f)
            piece = Escape(buffer, "\\u%04X", static_cast<unsigned>(cp));
        else
            piece = text.substr(i, length);
        // The limit counts what `out` already held. With `out` empty and a limit of 5, "abcd\n"
        // stops at 4 bytes, as the two-byte escape would make 6, and i still marks the line break.
        if (out.size() + piece.size() > maxBytes) break;
        out.append(piece);
        i += length == 0 ? 1 : length;
    }
    return i;
}

bool IsPrintable(std::string_view text)
{
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t length = SequenceAt(text, i, cp);
        // These ranges must match the escaped ones in AppendPrintable, or the two functions
        // disagree.
        if (length == 0 || cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp <= 0x9f)) return false;
        i += length;
    }
    return true;
}

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text, std::numeric_limits<std::size_t>::max());
    return out;
}

} // namespace Base::Utf8
