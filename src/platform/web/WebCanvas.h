#pragma once
// The page's canvas and its WebGL2 context.
//
// The canvas is laid out by the page's CSS (it fills the window); its drawing buffer is
// kept at CSS size x devicePixelRatio so the board is drawn at the phone's real resolution
// and not upscaled. `Refresh` is called when the window is resized or the phone is rotated,
// and once a frame as a cheap check (the CSS size can change without an event, for example
// when the browser's toolbar slides away).

#include <emscripten/html5.h>

#include <string>

namespace platform::web
{

class WebCanvas
{
public:
    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the WebGL2 context and makes it current. On failure returns false and leaves
    // a message for the player in Error().
    bool Create();

    // Re-reads the CSS size and the pixel ratio; resizes the drawing buffer when they
    // changed. Returns true when the drawing buffer size changed.
    bool Refresh();

    int Width() const { return _width; } // drawing buffer, device pixels
    int Height() const { return _height; }
    double CssWidth() const { return _cssWidth; }
    double CssHeight() const { return _cssHeight; }
    double PixelRatio() const { return _pixelRatio; }
    // Device pixels per inch: CSS pixels per inch (96 on a desktop screen, about 160 on a
    // phone, whose CSS pixel is a density-independent pixel) times the pixel ratio.
    double Dpi() const;
    const std::string& Selector() const { return _selector; }
    const std::string& Error() const { return _error; }
    bool ContextLost() const;
    // Makes the context current again (after the browser restored a lost context).
    bool MakeCurrent();

private:
    std::string _selector;
    std::string _error;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    int _width = 0;
    int _height = 0;
    double _cssWidth = 0;
    double _cssHeight = 0;
    double _pixelRatio = 1;
    bool _coarsePointer = false;
};

} // namespace platform::web
