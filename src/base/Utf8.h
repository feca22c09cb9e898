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
//   Printable(text)       the text safe to show on a terminal or in a log (see below)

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

// Messages carry names, paths and library texts that come from files; a raw ESC or other
// control byte in them would act on the terminal instead of being read. Printable keeps
// printable ASCII and well-formed UTF-8 (Chinese included) as they are and writes everything
// else visibly: a tab or line break as \t, \n or \r, other control bytes and bytes that are
// not UTF-8 as \xNN, and the C1 control characters U+0080 to U+009F as \u0080 and so on.
// Backslashes are kept as they are, so ordinary paths read unchanged.
std::string Printable(std::string_view text);
// Whether Printable(text) is the text itself (nothing to escape).
bool IsPrintable(std::string_view text);

// Appends Printable(text) to `out`, stopping before `out` would grow past `maxBytes` (never in
// the middle of a character or an escape). Returns how many bytes of `text` it took: less
// than text.size() when it stopped early. The work is bounded by `maxBytes`, not by the text.
std::size_t AppendPrintable(std::string& out, std::string_view text, std::size_t maxBytes);

} // namespace Base::Utf8
