/*
 * Checks that a double written as text reads back as the same value, and that only plain decimal
 * notation is accepted. Cases go through both the public functions and the C library ones in
 * RealTextDetail, and text from the C library writer is also fed to the public parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/data/RealText.h"

using namespace Core::Data;

namespace
{

double FromBits(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TEST(RealText, ShortestTextReadsBackOnBothLibraries)
{
    std::mt19937_64 random(20261222);
    std::vector<double> values = {
        0.0,     -0.0,         0.1, 0.5, 1.0 / 3.0, 12.25, 1e-300, 4.9e-324, 1.7976931348623157e308,
        86400.5, 123456789.125};
    for (int i = 0; i < 2000; ++i)
    {
        // Random bits reach tiny and huge exponents alike, where a uniform draw stays mostly near
        // its upper range. Infinities and NaN are dropped, as the parsers refuse both and NaN
        // never equals itself.
        const double value = FromBits(random());
        if (std::isfinite(value)) values.push_back(value);
        values.push_back(std::uniform_real_distribution<double>(0.0, 100000.0)(random));
    }
    for (const double value : values)
    {
        const std::string standard = ShortestRealText(value);
        const std::string cLibrary = RealTextDetail::ShortestWithCLibrary(value);
        ASSERT_EQ(ParseRealText(standard), value) << standard;
        ASSERT_EQ(RealTextDetail::ParseWithCLibrary(cLibrary), value) << cLibrary;
        // The two spell exponents differently ("1e+300", "1e300"); each reads on the other.
        ASSERT_EQ(ParseRealText(cLibrary), value) << cLibrary;
    }
}

TEST(RealText, OnlyDecimalNotationReads)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // strtod alone would take "+1", " 1", "inf" and "0x1p3", so these rows hold both parsers to a
    // narrower rule; 1e999 is refused for exceeding the largest double.
    const Case cases[] = {
        {"12.5", 12.5},
        {"-3", -3.0},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"2E-2", 0.02},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"e5", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParseRealText(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(RealTextDetail::ParseWithCLibrary(c.text), c.value) << "'" << c.text << "' (C library)";
    }
}
