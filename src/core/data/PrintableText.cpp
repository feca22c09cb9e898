/*
 * Passes the text straight to the base library's escaper and returns the result.
 */
#include "core/data/PrintableText.h"

#include "base/Utf8.h"

namespace Core::Data
{

std::string PrintableText(std::string_view text)
{
    return Base::Utf8::Printable(text);
}

} // namespace Core::Data
