// The shared utilities: UTF-8 under valid and damaged input, demangled names and the result type.
#include "base/Demangle.h"
#include "base/Result.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

// Checks the helpers in Base against written-out expectations and, for type names, against
// abi::__cxa_demangle. The UTF-8 and plain-name tests each walk a table and tag failures with the
// row, so a new case is a new row. A UTF-8 row goes through Decode, IsValid, Split and
// CountCodePoints together; a name row goes through DemanglePlainName and Demangle. The unnamed
// namespace around it all matters: the expected text for Inner::Sample spells it out.
struct Utf8Case
{
    const char* name;
    // Filled from a plain literal, so a row with a zero byte inside would be cut there.
    std::string bytes;
    std::u32string decoded;
    bool valid;
    std::vector<std::string> split;
};

// One table for the three readings: a byte that starts no valid sequence is one U+FFFD when
// decoding, one piece of its own when splitting, and makes the text invalid.
TEST(Utf8, DecodeSplitAndValidateAgreeOnEveryCase)
{
    // ED A0 80 unpacks to 0xD800 and F4 90 80 80 to 0x110000: the bit patterns fit, but the values
    // are refused, so their bytes count singly and give three and four U+FFFD.
    const Utf8Case cases[] = {
        {"ascii", "Level 1", U"Level 1", true, {"L", "e", "v", "e", "l", " ", "1"}},
        {"caption", "\xe7\xac\xac 1 \xe5\x85\xb3", U"第 1 关", true, {"第", " ", "1", " ", "关"}},
        {"two and four bytes",
         "\xc3\xa9\xf0\x9f\x98\x80",
         U"\u00e9\U0001F600",
         true,
         {"\xc3\xa9", "\xf0\x9f\x98\x80"}},
        {"truncated at the end", "a\xe7\xac", U"a\uFFFD\uFFFD", false, {"a", "\xe7", "\xac"}},
        {"lone continuation", "\x80z", U"\uFFFDz", false, {"\x80", "z"}},
        {"overlong slash", "\xc0\xaf", U"\uFFFD\uFFFD", false, {"\xc0", "\xaf"}},
        {"surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD", false, {"\xed", "\xa0", "\x80"}},
        {"beyond U+10FFFF",
         "\xf4\x90\x80\x80",
         U"\uFFFD\uFFFD\uFFFD\uFFFD",
         false,
         {"\xf4", "\x90", "\x80", "\x80"}},
        {"largest character", "\xf4\x8f\xbf\xbf", U"\U0010FFFF", true, {"\xf4\x8f\xbf\xbf"}},
        {"empty", "", U"", true, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Base::Utf8::Decode(c.bytes), c.decoded) << c.name;
        EXPECT_EQ(Base::Utf8::IsValid(c.bytes), c.valid) << c.name;
        std::vector<std::string> split;
        for (std::string_view piece : Base::Utf8::Split(c.bytes))
            split.emplace_back(piece);
        EXPECT_EQ(split, c.split) << c.name;
        // A damaged byte counts as one, so "a", E7, AC makes 3.
        EXPECT_EQ(Base::Utf8::CountCodePoints(c.bytes), c.split.size()) << c.name;
    }
}

TEST(Utf8, AppendWritesWhatDecodeReads)
{
    // These characters take 1, 2, 3, 4 and 4 bytes, covering each encoded length.
    std::string text;
    for (char32_t cp : {U'a', U'\u00e9', U'关', U'\U0001F600', U'\U0010FFFF'})
        Base::Utf8::Append(text, cp);
    EXPECT_EQ(Base::Utf8::Decode(text), U"a\u00e9关\U0001F600\U0010FFFF");
    // Raw encodings of these two values would decode to seven U+FFFD (three and four, as in the
    // table); two means Append replaced each value before writing it.
    std::string bad;
    Base::Utf8::Append(bad, 0xD800);
    Base::Utf8::Append(bad, 0x110000);
    EXPECT_EQ(Base::Utf8::Decode(bad), U"\uFFFD\uFFFD");
}

namespace Inner
{
struct Sample
{
};
} // namespace Inner

TEST(Demangle, GivesTheWrittenName)
{
    EXPECT_EQ(Base::TypeName(typeid(Inner::Sample)), "(anonymous namespace)::Inner::Sample");
    EXPECT_EQ(Base::Demangle("not a mangled name"), "not a mangled name");
    EXPECT_EQ(Base::Demangle(nullptr), "");
}

struct TopLevel
{
};

// The reader of plain names agrees with the compiler's demangler wherever it gives a name, and
// gives one for every plain class and built-in type; the rest it leaves to that demangler.
TEST(Demangle, PlainNamesReadTheSameAsTheCompilersDemangler)
{
    // A class inside a function carries that function in its mangled name, so the plain reader
    // must decline it.
    struct Local
    {
    };
    struct Case
    {
        const char* Raw;
        // False means only that DemanglePlainName gives nothing; Demangle may still succeed, as
        // for int*.
        bool Plain;
    };
    // Digits give the length of the part after them: N4View4GameE reads as View::Game, while
    // 9ViewE promises nine characters and has five.
    const Case cases[] = {
        {typeid(Inner::Sample).name(), true},
        {typeid(TopLevel).name(), true},
        {typeid(std::exception).name(), true},
        {typeid(std::runtime_error).name(), true},
        {typeid(Base::Failure).name(), false}, // a template
        {typeid(std::vector<int>).name(), false},
        {typeid(std::string).name(), false},
        {typeid(Local).name(), false},
        {typeid(int).name(), true},
        {typeid(unsigned long long).name(), true},
        {typeid(float).name(), true},
        {typeid(int*).name(), false},
        // Damaged or cut names.
        {"N4View", false},
        {"N4ViewE", true},
        {"N4View4GameE", true},
        {"N4View4GameEx", false},
        {"N4View0E", false},
        {"9ViewE", false},
        {"999999999999999999999x", false},
        {"", false},
        {"St", false},
        {"N12_GLOBAL__N_15ThingE", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Raw);
        const auto plain = Base::DemanglePlainName(c.Raw);
        EXPECT_EQ(plain.has_value(), c.Plain);
        int status = 0;
        // The demangler returns a malloc'ed buffer, hence std::free, or null when it fails.
        std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(c.Raw, nullptr, nullptr, &status),
                                                    std::free);
        if (plain)
        {
            // Must stop here on failure, since full would be null in the comparison below.
            ASSERT_EQ(status, 0);
            EXPECT_EQ(*plain, full.get());
        }
        EXPECT_EQ(Base::Demangle(c.Raw), status == 0 ? std::string(full.get()) : std::string(c.Raw));
    }
}

Base::Result<int> Half(int n)
{
    // Comparing with 0 also catches negative odd numbers, where the remainder is -1.
    if (n % 2 != 0) return Base::Result<int>::Fail(std::to_string(n) + " is odd");
    return Base::Result<int>::Ok(n / 2);
}

TEST(Result, CarriesAValueOrTheMessage)
{
    const auto ok = Half(8);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 4);
    EXPECT_TRUE(ok.Error().empty());
    const auto odd = Half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.Error(), "7 is odd");
}

} // namespace
