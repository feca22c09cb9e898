#pragma once
// A test fixture with an offscreen OpenGL context (EGL, no X server), a colour target of the
// test's size and the GL renderer on the shipped font: draw a DrawList, then read its pixels.
//
//   class MyTest : public TestSupport::OffscreenGl
//   {
//   protected:
//       MyTest() : OffscreenGl(180, 320) {}
//   };
//   TEST_F(MyTest, Something) { list.items.push_back(...); Draw(); EXPECT_...(pixels); }
//
// SetUp fails the test (not the program) when there is no GL to be had.

#include "base/Result.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

class OffscreenGl : public ::testing::Test
{
protected:
    OffscreenGl(int width, int height, std::string font = QUORLET_TEST_FONT)
        : Width(width), Height(height), _font(std::move(font))
    {
    }

    void SetUp() override
    {
        const Base::Failure noContext = egl.Create();
        ASSERT_FALSE(noContext) << *noContext;
        const Base::Failure noTarget = target.Create(Width, Height);
        ASSERT_FALSE(noTarget) << *noTarget;
        const Base::Failure noRenderer = renderer.Create(_font, 0);
        ASSERT_FALSE(noRenderer) << *noRenderer;
    }

    // Renders `list` into the target and reads it back into `pixels` (RGBA, top row first).
    void Draw()
    {
        target.Bind();
        renderer.Render(list, Width, Height);
        pixels = target.ReadPixels();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    const int Width;
    const int Height;
    platform::desktop::EglOffscreen egl;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    platform::gl::DrawList list;
    std::vector<std::uint8_t> pixels;

private:
    std::string _font;
};

} // namespace TestSupport
