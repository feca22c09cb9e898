// Checks the web build's floating-point <charconv> (FloatCharconv.h) the way the level files use
// it: shortest round trips, and the texts std::from_chars must take or refuse. Run by node in
// the browser test stage; prints one line per failed case and exits 1 if there was any.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Raised by Fail and read once at the end of main, where any count above zero turns into exit
// status 1.
int failures = 0;

void Fail(const std::string& what)
{
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
}

// Formats the value, compares the text with the expected one, then parses that same text back. A
// wrong text does not stop the second half, so one call can report both a formatting and a parsing
// failure.
void RoundTrip(double value, const char* expected)
{
    // Ample room: the longest text a finite double needs here is 24 characters, as in
    // -1.7976931348623157e+308.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        Fail(std::string("to_chars failed for ") + expected);
        return;
    }
    // std::to_chars writes no terminating zero, so the text is bounded by the returned end
    // pointer.
    std::string text(buffer, end);
    if (expected != nullptr && text != expected) {
        Fail("to_chars wrote " + text + ", expected " + expected);
    }
    double back = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // The whole text must be consumed, not just a valid prefix. NaN differs from itself, so it
    // needs the separate isnan test.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(back == value || (std::isnan(back) && std::isnan(value)))) {
        Fail("from_chars does not read back " + text);
    }
}

void Reads(const char* text, std::errc expectedError, std::size_t expectedLength, double expectedValue)
{
    // A marker that none of the cases parses to, so the last check can tell whether a failed call
    // wrote to the value.
    double value = -12345;
    auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // The used length is checked on failure too: 0 when nothing matches, but the full pattern when
    // the number is merely out of range.
    if (result.ec != expectedError || static_cast<std::size_t>(result.ptr - text) != expectedLength) {
        Fail(std::string("from_chars(\"") + text + "\") ec=" + std::to_string(static_cast<int>(result.ec)) +
             " used=" + std::to_string(result.ptr - text));
        return;
    }
    if (expectedError == std::errc() && !(value == expectedValue || (std::isnan(value) && std::isnan(expectedValue)))) {
        Fail(std::string("from_chars(\"") + text + "\") read " + std::to_string(value));
    }
    if (expectedError != std::errc() && value != -12345) {
        Fail(std::string("from_chars(\"") + text + "\") changed the value on failure");
    }
}

} // namespace

int main()
{
    RoundTrip(0.0, "0");
    RoundTrip(0.1, "0.1");
    RoundTrip(-2.5, "-2.5");
    RoundTrip(1.0 / 3.0, "0.3333333333333333");
    RoundTrip(123456789.125, "123456789.125");
    RoundTrip(1e300, "1e+300");
    // The smallest subnormal double. strtod may flag it with ERANGE, yet it has to be read as a
    // value because it is not zero.
    RoundTrip(5e-324, "5e-324");
    RoundTrip(std::numeric_limits<double>::max(), "1.7976931348623157e+308");
    RoundTrip(std::numeric_limits<double>::infinity(), "inf");

    char tiny[2];
    // "0.125" takes five characters and the buffer holds two.
    if (std::to_chars(tiny, tiny + sizeof tiny, 0.125).ec != std::errc::value_too_large) {
        Fail("to_chars into a short buffer must report value_too_large");
    }

    Reads("12.5", std::errc(), 4, 12.5);
    Reads("-0.25e2", std::errc(), 7, -25.0);
    Reads(".5", std::errc(), 2, 0.5);
    Reads("1.5x", std::errc(), 3, 1.5);
    Reads("-inf", std::errc(), 4, -std::numeric_limits<double>::infinity());
    Reads("nan", std::errc(), 3, std::numeric_limits<double>::quiet_NaN());
    // Hexadecimal is outside the general format, so parsing takes the "0" and stops before the
    // "x": length 1, value 0.
    Reads("0x10", std::errc(), 1, 0.0);
    // strtod would skip the space here and accept the plus sign below; from_chars must refuse
    // both.
    Reads(" 1", std::errc::invalid_argument, 0, 0);
    Reads("+1", std::errc::invalid_argument, 0, 0);
    Reads("abc", std::errc::invalid_argument, 0, 0);
    Reads("", std::errc::invalid_argument, 0, 0);
    Reads("-", std::errc::invalid_argument, 0, 0);
    // All five characters match the pattern although the value overflows. The last argument is not
    // compared when an error is expected.
    Reads("1e999", std::errc::result_out_of_range, 5, 0);

    float f = 0;
    const char* third = "0.33333334";
    // Goes through the float overload: eight digits are enough to get exactly the float nearest to
    // one third.
    if (std::from_chars(third, third + std::strlen(third), f).ec != std::errc() || f != 1.0f / 3.0f) {
        Fail("float from_chars");
    }

    std::printf("charconv: %s\n", failures == 0 ? "all cases pass" : "FAILED");
    return failures == 0 ? 0 : 1;
}
