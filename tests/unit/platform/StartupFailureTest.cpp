// What the desktop backends say when a piece cannot start: a shader that does not compile or
// link, a target of an impossible size, a font that is not there, a picture that cannot be
// written or read. Each says why in its failure; a failed piece holds nothing.
#include "base/Result.h"
#include "platform/desktop/PngFile.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlShader.h"
#include "platform/gl/ShaderSources.h"
#include "support/OffscreenGl.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using platform::desktop::Image;
using platform::desktop::PngFile;
using platform::gl::GlFramebuffer;
using platform::gl::GlRenderer;
using platform::gl::GlShader;
using platform::gl::ShaderSources;

namespace
{

// A context and a small target; the renderer in the fixture is made without the font.
class NoFont : public TestSupport::OffscreenGl
{
protected:
    NoFont() : OffscreenGl(16, 16, "/nonexistent/font.otf") {}
};

TEST_F(NoFont, TheRendererStartsAndSaysWhyThereIsNoText)
{
    // Only part of the message is compared, so more detail may stand around it.
    EXPECT_NE(renderer.FontProblem().find("cannot open font file /nonexistent/font.otf"), std::string::npos)
        << renderer.FontProblem();

    GlRenderer unnamed;
    // A Failure is true when something went wrong, so ASSERT_FALSE means Create succeeded: having
    // no font is reported through FontProblem and does not stop the renderer.
    ASSERT_FALSE(unnamed.Create("", 0));
    EXPECT_EQ(unnamed.FontProblem(), "no font given; text is not drawn");

    GlRenderer shipped;
    ASSERT_FALSE(shipped.Create(QUORLET_TEST_FONT, 0));
    EXPECT_EQ(shipped.FontProblem(), "") << "the shipped font loads";
}

TEST_F(NoFont, AShaderThatDoesNotBuildSaysWhichStageAndKeepsNoProgram)
{
    const std::string_view broken = "void main() { this is not GLSL; }\n";
    // Each compiles, but the two stages disagree on the type of what they pass between them.
    const std::string_view passesVec3 =
        "out vec3 vTint;\nvoid main() { vTint = vec3(1.0); gl_Position = vec4(0.0); }\n";
    const std::string_view takesVec4 = "in vec4 vTint;\nout vec4 color;\nvoid main() { color = vTint; }\n";
    struct Case
    {
        std::string_view vertex, fragment;
        const char* says;
    };
    // Each of the first two cases pairs the broken source with a good one, so the stage named in
    // the message can only be the broken one.
    const Case cases[] = {
        {broken, ShaderSources::QuadFragment(), "vertex shader: "},
        {ShaderSources::QuadVertex(), broken, "fragment shader: "},
        {passesVec3, takesVec4, "link: "},
    };
    for (const Case& c : cases)
    {
        GlShader shader;
        const Base::Failure failure = shader.Build(c.vertex, c.fragment);
        ASSERT_TRUE(failure) << c.says;
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the prefix.
        EXPECT_EQ(failure->rfind(c.says, 0), 0u) << *failure;
        // GL never uses 0 as the name of a program, so 0 here means none is held.
        EXPECT_EQ(shader.Program(), 0u);
    }

    GlShader sound;
    // The good halves of the cases above build together, so those failures came from the broken
    // halves. The message is dereferenced only if the expectation fails.
    const Base::Failure failure = sound.Build(ShaderSources::QuadVertex(), ShaderSources::QuadFragment());
    EXPECT_FALSE(failure) << *failure;
    EXPECT_NE(sound.Program(), 0u);
}

TEST_F(NoFont, AnOffscreenTargetOfNoOrTooLargeASizeIsRefused)
{
    GLint maxSize = 0;
    // The limit belongs to the driver, so it is asked for at run time; this needs the fixture's
    // current context.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Zero in either dimension, both negative, and one past the limit. The other side is a legal
    // 10, so one bad dimension is enough to be refused.
    const int sizes[][2] = {{0, 10}, {10, 0}, {-1, -1}, {maxSize + 1, 10}};
    for (const auto& size : sizes)
    {
        GlFramebuffer refused;
        const Base::Failure failure = refused.Create(size[0], size[1]);
        // value_or keeps an unexpected success from dereferencing an empty Failure; the comparison
        // then fails with a readable text.
        EXPECT_EQ(failure.value_or("(it was made)"), "image size " + std::to_string(size[0]) + "x" +
                                                         std::to_string(size[1]) + " is outside 1.." +
                                                         std::to_string(maxSize));
        EXPECT_TRUE(refused.ReadPixels().empty());
    }
    GlFramebuffer made;
    EXPECT_FALSE(made.Create(8, 4));
    // Four bytes for each pixel: 8 * 4 * 4 = 128.
    EXPECT_EQ(made.ReadPixels().size(), 8u * 4u * 4u);
}

TEST(PngFile, APictureWrittenReadsBackPixelForPixel)
{
    TestSupport::TempFolder dir;
    // Red is 40 * i, from 0 to 200, so it fits a byte and differs in each pixel; swapped rows or
    // columns would show.
    Image image{3, 2, {}};
    for (int i = 0; i < 3 * 2; ++i)
        image.Rgba.insert(image.Rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, 200, 255});
    const std::filesystem::path file = dir.Path() / "shot.png";
    const Base::Failure written = PngFile::Write(file, image);
    ASSERT_FALSE(written) << *written;

    const Base::Result<Image> read = PngFile::Read(file);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->Width, 3);
    EXPECT_EQ(read->Height, 2);
    EXPECT_EQ(read->Rgba, image.Rgba);
    // Pixel (2, 1) is index 1 * 3 + 2 = 5, so red is 200 = 0xc8. At packs red into the highest
    // byte and alpha into the lowest.
    EXPECT_EQ(read->At(2, 1), 0xc807c8ffu);
}

TEST(PngFile, WhatCannotBeWrittenOrReadSaysWhy)
{
    TestSupport::TempFolder dir;
    // A 2 by 2 picture needs 16 bytes and this one has 12. Write must notice before it creates the
    // file, as the exists check below shows.
    const Image shortOfPixels{2, 2, std::vector<std::uint8_t>(3 * 4)};
    EXPECT_EQ(PngFile::Write(dir.Path() / "short.png", shortOfPixels).value_or(""), "no image to write");
    EXPECT_EQ(PngFile::Write(dir.Path() / "empty.png", Image{}).value_or(""), "no image to write");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "short.png"));

    // This picture is complete, so the missing folder is the only reason left to fail.
    const Image pixel{1, 1, {1, 2, 3, 4}};
    EXPECT_TRUE(PngFile::Write(dir.Path() / "no such folder" / "shot.png", pixel)) << "the folder is missing";

    const std::filesystem::path text = dir.Path() / "notes.png";
    std::ofstream(text) << "not a picture";
    // A file that is there but holds no PNG and a file that is not there give the same message,
    // told apart only by the path.
    const std::filesystem::path unreadable[] = {text, dir.Path() / "missing.png"};
    for (const std::filesystem::path& file : unreadable)
    {
        const Base::Result<Image> read = PngFile::Read(file);
        ASSERT_FALSE(read) << file;
        EXPECT_EQ(read.Error(), "cannot read " + file.string() + " as PNG");
    }
}

} // namespace
