#pragma once
// An offscreen render target: a colour and a depth renderbuffer behind one framebuffer object.
// Screenshots and the pixel tests draw into it and read it back.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "platform/gl/GlApi.h"

namespace platform::gl
{

class GlFramebuffer
{
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Nothing when the target is ready, else why it is not (then it holds nothing).
    Base::Failure Create(int width, int height);
    void Bind() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    // RGBA, 8 bits a channel, top row first (as image files store it).
    std::vector<std::uint8_t> ReadPixels() const;

private:
    void Destroy();

    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
};

} // namespace platform::gl
