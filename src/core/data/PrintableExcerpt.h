#pragma once

// A text from a file as a log line or a terminal may show it: PrintableText of at most its first
// `maxBytes` bytes (cut where a character starts), and when it was cut, a note saying how long it
// was. A name of a few megabytes makes one short line instead of a line as long as the name.

#include <cstddef>
#include <string>
#include <string_view>

namespace Core::Data
{

// The longest a log line or a shown name from a level file is, before its note.
constexpr std::size_t MaxShownBytes = 2048;

std::string PrintableExcerpt(std::string_view text, std::size_t maxBytes = MaxShownBytes);

} // namespace Core::Data
