#pragma once
// An OpenGL 3.3 core context with no window and no X server: EGL on Mesa's surfaceless
// platform, a context made current without any surface, and the GL entry points loaded through
// glad. Draw into a GlFramebuffer and read it back.

#include <string>

#include "base/Result.h"

namespace platform::desktop
{

class EglOffscreen
{
public:
    EglOffscreen() = default;
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    // Fails with a message when no surfaceless display, no suitable config or no 3.3 core
    // context is available.
    Base::Failure Create();
    // The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& Renderer() const { return _renderer; }

private:
    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    std::string _renderer;
};

} // namespace platform::desktop
