#pragma once
// Floating-point std::to_chars / std::from_chars for the web build.
//
// The libc++ that ships with Debian's emscripten 3.1.6 (libc++ 13) has the integer forms of
// <charconv> only. The web preset includes this header in every C++ file so that code written
// against the standard compiles unchanged. Both functions behave like the standard ones for
// the cases the game uses: the shortest text that reads back to the same value, and the general
// format (fixed or scientific, no leading '+' or whitespace, "inf" and "nan" accepted).
// With a newer libc++ the header adds nothing.

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)
#include <charconv>
#endif

#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

namespace quorlet_charconv_detail {

// Text the C library writes and reads uses '.' whatever the locale, when the locale is "C";
// the browser build never changes it, but a '.'/',' swap is undone to be safe.
inline void DotDecimal(char* text)
{
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && point[0] != '.' && point[0] != '\0') {
        for (char* c = text; *c != '\0'; ++c) {
            if (*c == point[0]) {
                *c = '.';
            }
        }
    }
}

template <typename T>
inline to_chars_result ShortestToChars(char* first, char* last, T value)
{
    char text[64];
    if (std::isnan(value)) {
        std::strcpy(text, std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        std::strcpy(text, value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back to the same value.
        const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        for (int digits = 1; digits <= maxDigits; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            DotDecimal(text);
            T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                                : static_cast<T>(std::strtod(text, nullptr));
            if (back == value) {
                break;
            }
        }
    }
    size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text, length);
    return {first + length, errc()};
}

template <typename T>
inline from_chars_result GeneralFromChars(const char* first, const char* last, T& value)
{
    // Only what std::from_chars accepts: [-] digits [. digits] [e [+|-] digits], inf, nan.
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N')) {
        return {first, errc::invalid_argument};
    }
    if ((*p == '0') && (p + 1 != last) && (p[1] == 'x' || p[1] == 'X')) {
        // Hexadecimal is not part of the general format: read the "0" alone.
        value = 0;
        if (first != p) {
            value = -value;
        }
        return {p + 1, errc()};
    }
    char text[128];
    size_t length = static_cast<size_t>(last - first);
    if (length >= sizeof text) {
        length = sizeof text - 1;
    }
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(text, &end);
    if (end == text) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text);
    // strtod flags subnormal results too; only overflow and underflow to zero are out of range.
    bool outOfRange = errno == ERANGE && (std::isinf(parsed) || parsed == 0.0);
    if (sizeof(T) == sizeof(float) && std::isfinite(parsed) &&
        std::fabs(parsed) > static_cast<double>(3.4028234663852886e38)) {
        outOfRange = true;
    }
    if (outOfRange) {
        return {stop, errc::result_out_of_range};
    }
    value = static_cast<T>(parsed);
    return {stop, errc()};
}

} // namespace quorlet_charconv_detail

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return quorlet_charconv_detail::ShortestToChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, float value)
{
    return quorlet_charconv_detail::ShortestToChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general)
{
    (void)format;
    return quorlet_charconv_detail::GeneralFromChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    (void)format;
    return quorlet_charconv_detail::GeneralFromChars(first, last, value);
}

} // namespace std

#endif
