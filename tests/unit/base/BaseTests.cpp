// The shared utilities: UTF-8 under valid and damaged input, demangled names and the result type.
#include "base/Demangle.h"
#include "base/Result.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Fixed inputs and expected results hold the text, type-name and result helpers to their
// contracts. One table feeds the same bytes to decoding, validation, splitting and counting, so
// their treatment of damaged text cannot drift apart, and a second test writes characters and
// decodes them back. The demangling and result tests use small local samples of their own; no
// state passes between tests.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    std::u32string decoded;
    bool valid;
    // Also gives the expected character count, through its size.
    std::vector<std::string> split;
};

// One table for the three readings: a byte that starts no valid sequence is one U+FFFD when
// decoding, one piece of its own when splitting, and makes the text invalid.
TEST(Utf8, DecodeSplitAndValidateAgreeOnEveryCase)
{
    // In "truncated at the end", 0xe7 announces three bytes but two remain, so e7 and ac are
    // damaged separately: with the "a" that makes three characters and three pieces.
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
        EXPECT_EQ(Base::Utf8::CountCodePoints(c.bytes), c.split.size()) << c.name;
    }
}

TEST(Utf8, AppendWritesWhatDecodeReads)
{
    std::string text;
    // These need one, two, three, four and four bytes, so each encoded length is written.
    for (char32_t cp : {U'a', U'\u00e9', U'关', U'\U0001F600', U'\U0010FFFF'})
        Base::Utf8::Append(text, cp);
    EXPECT_EQ(Base::Utf8::Decode(text), U"a\u00e9关\U0001F600\U0010FFFF");
    std::string bad;
    // A surrogate and the value just past U+10FFFF must each come back as one U+FFFD. Written as
    // raw bytes, the surrogate would decode to three, as in the table above.
    Base::Utf8::Append(bad, 0xD800);
    Base::Utf8::Append(bad, 0x110000);
    EXPECT_EQ(Base::Utf8::Decode(bad), U"\uFFFD\uFFFD");
}

namespace Inner
{
// The expected name below spells out both enclosing namespaces, so moving or renaming this type
// changes that string.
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

Base::Result<int> Half(int n)
{
    if (n % 2 != 0) return Base::Result<int>::Fail(std::to_string(n) + " is odd");
    return Base::Result<int>::Ok(n / 2);
}

TEST(Result, CarriesAValueOrTheMessage)
{
    const auto ok = Half(8);
    // Stops the test here on failure, before the value is dereferenced.
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 4);
    EXPECT_TRUE(ok.Error().empty());
    const auto odd = Half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.Error(), "7 is odd");
}

} // namespace
