#pragma once

// Text that is safe to show on a terminal or in a log: messages carry names, paths and library
// texts that come from files, and a raw ESC or other control byte in them would act on the
// terminal instead of being read.
//
// The one rule lives in base (Base::Utf8::Printable), so the engine's log escapes the same way.
// PrintableText keeps printable ASCII and well-formed UTF-8 (Chinese included) as they are and
// writes everything else visibly: a tab or line break as \t, \n or \r, other control bytes and
// bytes that are not UTF-8 as \xNN, and the C1 control characters U+0080 to U+009F as \u0080
// and so on. Backslashes are kept as they are, so ordinary paths read unchanged.

#include <string>
#include <string_view>

namespace Core::Data
{

// The text with control characters and invalid UTF-8 escaped (see above).
std::string PrintableText(std::string_view text);

} // namespace Core::Data
