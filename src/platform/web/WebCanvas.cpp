#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::web
{

namespace
{

// Phones report a coarse pointer; their CSS pixel is about 1/160 inch.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, quorlet_coarse_pointer, (), {
    try {
        return (typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

constexpr int MaxBufferSide = 8192;

} // namespace

WebCanvas::WebCanvas(std::string selector) : _selector(std::move(selector)) {}

WebCanvas::~WebCanvas()
{
    if (_context > 0)
    {
        emscripten_webgl_destroy_context(_context);
    }
}

bool WebCanvas::Create()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    // Screenshots of the canvas (tests, sharing) must see the last frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    // The renderer uses WebGL 2 alone; turning every extension on costs the start time.
    attributes.enableExtensionsByDefault = EM_FALSE;

    // The drawing buffer is made at its size from the start rather than made small and then
    // made again.
    Refresh();
    _context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    if (_context <= 0)
    {
        _error = "This browser cannot show the game: WebGL 2 is not available.";
        return false;
    }
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS)
    {
        _error = "This browser cannot show the game: the WebGL 2 context could not be used.";
        return false;
    }
    _coarsePointer = quorlet_coarse_pointer() != 0;
    Refresh();
    return true;
}

bool WebCanvas::Refresh()
{
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
    {
        return false;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    // The negated comparison also catches NaN, which then falls back to 1 like zero and negative
    // ratios.
    if (!(ratio > 0) || !std::isfinite(ratio))
    {
        ratio = 1;
    }
    // Rounded to whole pixels: 411.4 CSS pixels at ratio 2.625 give 1079.9, so 1080. The lower
    // bound keeps the buffer at one pixel when the canvas has no layout size.
    int width = std::clamp(static_cast<int>(std::lround(cssWidth * ratio)), 1, MaxBufferSide);
    int height = std::clamp(static_cast<int>(std::lround(cssHeight * ratio)), 1, MaxBufferSide);
    // Stored before the early return, because size and ratio can change while their product still
    // rounds to the same buffer size.
    _cssWidth = cssWidth;
    _cssHeight = cssHeight;
    _pixelRatio = ratio;
    if (width == _width && height == _height)
    {
        return false;
    }
    _width = width;
    _height = height;
    // Setting a canvas's size clears its contents even when the numbers are equal, so this is
    // reached only on a real change.
    emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    return true;
}

double WebCanvas::Dpi() const
{
    return (_coarsePointer ? 160.0 : 96.0) * _pixelRatio;
}

bool WebCanvas::MakeCurrent()
{
    return _context > 0 && emscripten_webgl_make_context_current(_context) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool WebCanvas::ContextLost() const
{
    return _context > 0 && emscripten_is_webgl_context_lost(_context);
}

} // namespace platform::web
