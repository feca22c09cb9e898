// Checks, in the browser build's C++ library, the decimal text of play times in level files:
// the shortest text reads back to the same value, and only plain decimal notation is read.
// Run by node in the browser test stage; prints one line per failed case and exits 1 if any.

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "core/data/RealText.h"

using Core::Data::ParseRealText;
using Core::Data::ShortestRealText;

namespace
{

int failures = 0;

void Fail(const std::string& what)
{
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
}

void RoundTrip(double value, const char* expected)
{
    const std::string text = ShortestRealText(value);
    if (text != expected) Fail("wrote " + text + ", expected " + expected);
    const std::optional<double> back = ParseRealText(text);
    if (!back || *back != value) Fail("does not read back " + text);
}

void Reads(const char* text, std::optional<double> expected)
{
    const std::optional<double> value = ParseRealText(text);
    if (value != expected)
        Fail(std::string("read \"") + text + "\" as " + (value ? std::to_string(*value) : "nothing"));
}

} // namespace

int main()
{
    RoundTrip(0.0, "0");
    RoundTrip(0.1, "0.1");
    RoundTrip(-2.5, "-2.5");
    RoundTrip(1.0 / 3.0, "0.3333333333333333");
    RoundTrip(123456789.125, "123456789.125");
    RoundTrip(5e-324, "5e-324");
    for (double v = 0.001; v < 1e6; v = v * 1.37 + 0.013)
    {
        const std::optional<double> back = ParseRealText(ShortestRealText(v));
        if (!back || *back != v) Fail("does not read back " + ShortestRealText(v));
    }

    Reads("12.5", 12.5);
    Reads("-0.25e2", -25.0);
    Reads(".5", 0.5);
    Reads("1e999", std::nullopt);
    Reads("inf", std::nullopt);
    Reads("nan", std::nullopt);
    Reads("0x1p3", std::nullopt);
    Reads(" 1", std::nullopt);
    Reads("+1", std::nullopt);

    if (failures == 0) std::printf("decimal text: all cases pass\n");
    return failures == 0 ? 0 : 1;
}
