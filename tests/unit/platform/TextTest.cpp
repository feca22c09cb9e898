// Text: the glyph atlas on the shipped font subset, and the layout of labels.
#include "base/Result.h"
#include "base/Utf8.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlTextRenderer.h"
#include "platform/gl/TextLayout.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::gl::FontAtlas;
using platform::gl::GlyphQuad;
using platform::gl::HAlign;
using platform::gl::TextLayout;
using platform::gl::VAlign;

namespace
{

class ShippedFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Base::Failure failure = atlas.LoadFile(QUORLET_TEST_FONT, 0);
        ASSERT_FALSE(failure) << *failure;
    }

    std::vector<GlyphQuad> Lay(std::u32string_view text, HAlign h, VAlign v, glm::vec2* extent = nullptr)
    {
        atlas.Ensure(text);
        std::vector<GlyphQuad> quads;
        const glm::vec2 e = TextLayout::Layout(atlas, text, h, v, quads);
        if (extent) *extent = e;
        return quads;
    }

    FontAtlas atlas;
};

// Every character of the game's texts must be in the subset, or a caption shows a box.
TEST_F(ShippedFont, HasEveryCharacterOfTheGameTexts)
{
    std::ifstream in(QUORLET_TEST_GAME_TEXTS, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int checked = 0;
    for (char32_t c : Base::Utf8::Decode(bytes))
    {
        if (c < 0x20 || c == U'\uFFFD') continue;
        EXPECT_TRUE(atlas.HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        ++checked;
    }
    EXPECT_GT(checked, 100);
    for (char32_t c = 0x21; c < 0x7f; ++c)
        EXPECT_TRUE(atlas.HasGlyph(c)) << static_cast<char>(c);
}

TEST_F(ShippedFont, CentredCaptionIsSymmetricAndSpacesDrawNothing)
{
    glm::vec2 extent{};
    const auto quads = Lay(U"第 1 关", HAlign::Center, VAlign::Middle, &extent);
    ASSERT_EQ(quads.size(), 3u); // two characters and a digit; the spaces only advance
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& q : quads)
    {
        lo = std::min(lo, q.min.x);
        hi = std::max(hi, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_GT(q.uvMin.y, q.uvMax.y); // v runs down the atlas, y up the page
    }
    EXPECT_NEAR(lo, -hi, 0.08f);
    EXPECT_NEAR(top, -bottom, 0.15f);
    EXPECT_NEAR(extent.y, 1.0f, 1e-5f);
    EXPECT_GT(extent.x, 2.0f); // two ideographs are a line height wide each
}

TEST_F(ShippedFont, AlignmentMovesTheAnchorAndLinesStackDownwards)
{
    const auto left = Lay(U"Ab", HAlign::Left, VAlign::Top);
    const auto right = Lay(U"Ab", HAlign::Right, VAlign::Bottom);
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_GE(left[0].min.x, -0.05f);
    EXPECT_LE(left[0].max.y, 0.001f);
    EXPECT_LE(right[1].max.x, 0.05f);
    EXPECT_GE(right[0].min.y, -0.001f);

    glm::vec2 extent{};
    const auto two = Lay(U"A\nA", HAlign::Left, VAlign::Top, &extent);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].min.x, two[1].min.x, 1e-5f);
    EXPECT_GE(two[0].min.y - two[1].min.y, 0.999f); // at least a line height apart
    EXPECT_GE(extent.y, 1.999f);
}

TEST(FontAtlas, RefusesWhatIsNotAFont)
{
    FontAtlas atlas;
    const Base::Failure missing = atlas.LoadFile("/nonexistent/font.otf", 0);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("cannot open"), std::string::npos);
    EXPECT_TRUE(atlas.Load({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, 0));
    EXPECT_TRUE(atlas.Load({}, 0));
    EXPECT_FALSE(atlas.Loaded());
    EXPECT_FALSE(atlas.Ensure(U"abc"));
    EXPECT_TRUE(atlas.LoadFile(QUORLET_TEST_FONT, 3)) << "a plain font has only face 0";
}

// A font file is read whole, so what LoadFile reads is capped: a real font padded past the cap
// (stb would take it, reading only its tables) is refused with a message naming the file, as are
// garbage and a folder; the atlas then holds no font.
TEST(FontAtlas, LoadFileRefusesOversizedAndGarbageFiles)
{
    TestSupport::TempFolder dir;
    const std::string padded = dir / "padded.otf";
    std::filesystem::copy_file(QUORLET_TEST_FONT, padded);
    std::filesystem::resize_file(padded, FontAtlas::MaxFileBytes + 1);
    const std::string garbage = dir / "garbage.otf";
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 70000; ++i)
            out.put(static_cast<char>((i * 7919 + 13) & 0xff));
    }
    std::filesystem::create_directory(dir / "folder.otf");

    struct Case
    {
        std::string path;
        const char* says;
    };
    for (const Case& c :
         {Case{padded, "larger than"}, Case{garbage, "not a font"}, Case{dir / "folder.otf", ""}})
    {
        SCOPED_TRACE(c.path);
        FontAtlas atlas;
        ASSERT_FALSE(atlas.LoadFile(QUORLET_TEST_FONT, 0));
        const Base::Failure failure = atlas.LoadFile(c.path, 0);
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(c.says), std::string::npos) << *failure;
        EXPECT_FALSE(atlas.Loaded());
        EXPECT_FALSE(atlas.Ensure(U"abc"));
    }
}

TEST(FontAtlas, FullAtlasLaysOutBlanksAndSaysSo)
{
    FontAtlas atlas(64, 48.0f); // room for one ideograph at most
    const Base::Failure failure = atlas.LoadFile(QUORLET_TEST_FONT, 0);
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(atlas.Ensure(U"第关请先完成"));
    EXPECT_FALSE(atlas.LastWarning().empty());
    for (char32_t c : std::u32string(U"第关请先完成"))
    {
        const auto* g = atlas.Find(c);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->advance, 0.0f);
    }
    std::vector<GlyphQuad> quads;
    const glm::vec2 extent = TextLayout::Layout(atlas, U"第关请先完成", HAlign::Left, VAlign::Top, quads);
    EXPECT_LT(quads.size(), 6u);
    EXPECT_GT(extent.x, 2.0f);
}

} // namespace

// The text renderer keeps each label's layout between frames (its CPU side needs no GL).
class KeptLayouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Base::Failure failure = text.LoadFont(QUORLET_TEST_FONT, 0);
        ASSERT_FALSE(failure) << *failure;
    }

    static platform::gl::TextItem Item(const std::string& s, const void* source, float size = 1.0f,
                                       glm::vec3 at = glm::vec3(0.0f))
    {
        platform::gl::TextItem item;
        item.text = s;
        item.source = source;
        item.size = size;
        item.model = glm::mat4(1.0f);
        item.model[3] = glm::vec4(at, 1.0f);
        return item;
    }

    // The vertices one frame makes of `items`.
    std::vector<glm::vec3> Frame(const std::vector<platform::gl::TextItem>& items)
    {
        text.Begin();
        for (const auto& item : items)
            text.AddText(item);
        std::vector<glm::vec3> positions;
        for (const auto& v : text.Vertices())
            positions.push_back(v.position);
        return positions;
    }

    platform::gl::GlTextRenderer text;
    const int labelA = 0, labelB = 0; // their addresses stand for two labels
};

TEST_F(KeptLayouts, LaysOutALabelOnceAndAgainOnlyWhenItsTextOrAlignmentChanges)
{
    const auto first = Frame({Item("第 1 关", &labelA)});
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(text.Layouts(), 1u);
    EXPECT_EQ(Frame({Item("第 1 关", &labelA)}), first);
    EXPECT_EQ(text.Layouts(), 1u) << "the same text is not laid out again";

    // Size and placement are applied to the kept layout: the same vertices as a fresh one.
    const auto moved = Frame({Item("第 1 关", &labelA, 2.5f, {1, 2, 3})});
    EXPECT_EQ(text.Layouts(), 1u);
    EXPECT_EQ(moved, Frame({Item("第 1 关", nullptr, 2.5f, {1, 2, 3})}));
    EXPECT_EQ(text.Layouts(), 2u) << "a text without a source is laid out every time";

    const auto changed = Frame({Item("第 12 关", &labelA)});
    EXPECT_EQ(text.Layouts(), 3u);
    EXPECT_EQ(changed, Frame({Item("第 12 关", nullptr)}));
    EXPECT_NE(changed.size(), first.size());

    auto left = Item("第 12 关", &labelA);
    left.hAlign = platform::gl::HAlign::Left;
    const auto aligned = Frame({left});
    EXPECT_EQ(text.Layouts(), 5u);
    left.source = nullptr;
    EXPECT_EQ(aligned, Frame({left}));
}

TEST_F(KeptLayouts, TwoLabelsKeepTheirOwnAndALabelNotDrawnForAFrameIsForgotten)
{
    Frame({Item("12", &labelA), Item("最佳", &labelB)});
    EXPECT_EQ(text.Layouts(), 2u);
    EXPECT_EQ(text.CachedTexts(), 2u);
    Frame({Item("12", &labelA), Item("最佳", &labelB)});
    EXPECT_EQ(text.Layouts(), 2u);

    // A faded-out label draws nothing but keeps its layout.
    auto faded = Item("最佳", &labelB);
    faded.color.a = 0.0f;
    Frame({Item("12", &labelA), faded});
    EXPECT_EQ(text.Layouts(), 2u);
    Frame({Item("12", &labelA), Item("最佳", &labelB)});
    EXPECT_EQ(text.Layouts(), 2u);

    // B is not drawn: its layout goes at the next frame's start, and comes back laid out anew.
    Frame({Item("12", &labelA)});
    Frame({Item("12", &labelA)});
    EXPECT_EQ(text.CachedTexts(), 1u);
    Frame({Item("12", &labelA), Item("最佳", &labelB)});
    EXPECT_EQ(text.Layouts(), 3u);
    EXPECT_EQ(text.CachedTexts(), 2u);
}
