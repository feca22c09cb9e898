#pragma once

// Decimal text of floating-point numbers, the same on every build.
//
// The level files store play time as a double. Writing uses the shortest text that reads back
// to the same value; reading takes plain decimal or scientific notation only (digits, one
// optional sign, a point, an exponent), never hexadecimal floats or spelled-out infinities.
// The C++ library's floating-point <charconv> serves where it exists; the browser build's
// library lacks it, and there the C library does the same work.

#include <optional>
#include <string>
#include <string_view>

namespace Core::Data
{

// The shortest decimal text that reads back to `value`; `value` must be finite.
std::string ShortestRealText(double value);

// The value of a whole decimal text, or nothing when the text is not one (or is out of range).
std::optional<double> ParseRealText(std::string_view text);

// The C-library forms, used where the C++ library has no floating-point <charconv>; built
// everywhere so that they are tested against the standard forms.
namespace RealTextDetail
{
std::string ShortestWithCLibrary(double value);
std::optional<double> ParseWithCLibrary(std::string_view text);
} // namespace RealTextDetail

} // namespace Core::Data
