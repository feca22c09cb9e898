// Messages shown on a terminal or in the log: what is kept as it is and what is escaped.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "core/data/PrintableText.h"
#include "core/format/LevelParser.h"

using Core::Data::PrintableText;

namespace
{

TEST(PrintableText, ControlBytesAndBrokenUtf8AreEscapedTextIsKept)
{
    struct Case
    {
        std::string In;
        std::string Out;
    };
    const std::vector<Case> cases = {
        {"plain ASCII, a path/to\\file.yaml", "plain ASCII, a path/to\\file.yaml"},
        {"关卡 é", "关卡 é"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"line\nbreak\ttab\rreturn", "line\\nbreak\\ttab\\rreturn"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b csi", "c1 \\u009B csi"},
        {"broken \xe5\x85", "broken \\xE5\\x85"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"four bytes \xf0\x9f\x99\x82", "four bytes \xf0\x9f\x99\x82"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Out);
        EXPECT_EQ(PrintableText(c.In), c.Out);
        EXPECT_TRUE(Base::Utf8::IsValid(PrintableText(c.In)));
    }
    EXPECT_FALSE(Base::Utf8::IsValid("\xe5\x85"));
    EXPECT_TRUE(Base::Utf8::IsValid("关卡"));
}

TEST(PrintableText, ReaderErrorsCarryNoControlByteFromTheFile)
{
    // A value with an escape sequence, a name in a quote, an alias name and raw bytes: each
    // reaches the error text only escaped.
    const std::vector<std::string> texts = {
        "levels:\n- {nodes: [[0,0]], arcs: [], moves: \"\\e[2J\"}\n",
        "levels:\n- {nodes: [[0,0]], arcs: [], startPull: \"\\e]0;owned\\a\"}\n",
        "levels: [*\xc3\x28]\n",
        "levels: [{nodes: [[0, \"\xe5\x85\"]], arcs: []}]\n",
        std::string("levels: [\x1b]\n"),
    };
    for (const auto& text : texts)
    {
        const auto result = Core::Game::LevelParser::DeserializeLevelPack(text);
        ASSERT_FALSE(result) << text;
        EXPECT_TRUE(Base::Utf8::IsValid(result.Error())) << result.Error();
        for (const char c : result.Error())
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << result.Error();
    }
}

} // namespace
