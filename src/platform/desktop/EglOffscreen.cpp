/*
 * Builds a GL context through EGL in a strict order: display, initialise, API, config, context,
 * make current, load entry points. Create returns at the first step that fails. The display and
 * context are stored as soon as they exist, so the destructor can release a half-built object as
 * well as a complete one.
 */
#include "platform/desktop/EglOffscreen.h"

#include "platform/desktop/SanitizerBuild.h"
#include "platform/gl/GlApi.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace platform::desktop
{
namespace
{

GLADapiproc LoadProc(const char* name)
{
    return reinterpret_cast<GLADapiproc>(eglGetProcAddress(name));
}

// Prefers the surfaceless platform, and falls back to the default display when the extension's
// entry point is absent or yields no display.
EGLDisplay SurfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr)
    {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

EglOffscreen::~EglOffscreen()
{
    // _display is set only after eglInitialize has succeeded, so null means there is nothing to
    // release.
    if (_display == nullptr) return;
    EGLDisplay display = static_cast<EGLDisplay>(_display);
    // EGL defers destroying a context that is still current, so it is released from the thread
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context != nullptr) eglDestroyContext(display, static_cast<EGLContext>(_context));
    if (!SanitizerBuild) eglTerminate(display);
}

Base::Failure EglOffscreen::Create()
{
    // eglGetError reports on the latest EGL call and then resets, so this must run before any
    // other EGL call. A bad config gives " (EGL error 0x3005)".
    auto fail = [](const char* message) -> Base::Failure
    {
        char code[32];
        std::snprintf(code, sizeof code, " (EGL error 0x%x)", static_cast<unsigned>(eglGetError()));
        return std::string(message) + code;
    };

    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return fail("no EGL display for offscreen rendering");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return fail("EGL could not be initialised for offscreen rendering");
    _display = display;
    // EGL's default API is OpenGL ES; the binding decides what eglCreateContext makes, so it comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL offers no desktop OpenGL");

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the check on count too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no EGL configuration for offscreen OpenGL");

    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context for offscreen rendering");
    _context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail("the offscreen context could not be made current without a surface");
    // Loading needs the context to be current. The failure is not EGL's, so no EGL code is added.
    if (gladLoadGL(LoadProc) == 0) return "the OpenGL 3.3 entry points could not be loaded";
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null pointer must not reach std::string.
    _renderer = renderer ? renderer : "";
    return std::nullopt;
}

} // namespace platform::desktop
