/*
 * Allocates, binds and reads back a render target that no window shows. Create makes both
 * renderbuffers and leaves the framebuffer bound, Bind selects it again before drawing, and
 * ReadPixels copies the colours to memory with the rows turned over. All of this needs a current
 * GL context.
 */
#include "platform/gl/GlFramebuffer.h"

#include <algorithm>
#include <cstring>

namespace platform::gl
{

GlFramebuffer::~GlFramebuffer()
{
    Destroy();
}

// Zeroing the names makes a second call do nothing and tells ReadPixels that there is no target.
void GlFramebuffer::Destroy()
{
    if (_fbo != 0) glDeleteFramebuffers(1, &_fbo);
    if (_color != 0) glDeleteRenderbuffers(1, &_color);
    if (_depth != 0) glDeleteRenderbuffers(1, &_depth);
    _fbo = _color = _depth = 0;
}

Base::Failure GlFramebuffer::Create(int width, int height)
{
    // An earlier target goes first, so a refused size leaves none behind.
    Destroy();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
        return "image size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
               std::to_string(maxSize);
    _width = width;
    _height = height;
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        Destroy();
        return "the offscreen framebuffer is incomplete (status " + std::to_string(status) + ")";
    }
    return std::nullopt;
}

void GlFramebuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

std::vector<std::uint8_t> GlFramebuffer::ReadPixels() const
{
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(_height));
    if (_fbo == 0) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // row assumes no padding between rows; with an alignment of 8, three pixels would take 16
    // bytes instead of 12 and GL would write past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    std::vector<std::uint8_t> line(row);
    // Swaps rows from the outside in; at height 5, rows 0 and 4 and rows 1 and 3 trade places and
    // row 2 stays.
    for (int y = 0; y < _height / 2; ++y)
    {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(_height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

} // namespace platform::gl
