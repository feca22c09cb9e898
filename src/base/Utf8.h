#pragma once

// UTF-8 text, the one copy every layer uses (level texts, labels, the text renderer, the tools):
//
//   IsValid(text)         well formed: no overlong forms, surrogates, values past U+10FFFF or
//                         truncated sequences
//   Decode(text)          the code points; each byte that starts no valid sequence becomes
//                         U+FFFD, so a damaged text still draws and never reads past its end
//   Split(text)           the text cut into one view per code point, under the same rule (an
//                         invalid byte stands alone)
//   CountCodePoints(text) Split(text).size() without the vector

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Base::Utf8
{

bool IsValid(std::string_view text);
std::u32string Decode(std::string_view text);
std::vector<std::string_view> Split(std::string_view text);
std::size_t CountCodePoints(std::string_view text);

// Appends the UTF-8 bytes of one code point (U+FFFD for a value that is not a character).
void Append(std::string& out, char32_t codePoint);

} // namespace Base::Utf8
