#pragma once
// The game's desktop window (GLFW, OpenGL 3.3 core) and the glue from its events to the
// engine's input.
//
// Sizes: the window is asked for in screen coordinates, the game draws in framebuffer pixels,
// which differ on high-density displays. The engine's Screen is the framebuffer: mouse
// positions are scaled from window coordinates to pixels and flipped so y grows upward from the
// bottom-left corner. The primary (left) button makes the mouse a pointer: press, drag, release
// become Down, Move, Up events; losing focus mid-drag cancels it. Escape is the back key.
//
// The window opens hidden, so that it can be placed where the player left it (Place) before it
// is shown (Show). It asks for a pause (WantsPause) while minimised, or when it has lost the
// focus it had (a window that never had the focus, as on a display without a window manager,
// plays on).

#include "base/Result.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;
struct GLFWcursor;

namespace platform::desktop
{

class GlfwWindow
{
public:
    // The window's place on the desktop in screen coordinates: top-left corner and size.
    struct Geometry
    {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
    };
    static constexpr int MinSide = 160;
    static constexpr int MaxSide = 16384;
    // Least part of a placed window that must lie on some monitor's work area, each way.
    static constexpr int MinVisible = 64;

    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens a resizable window of about width x height screen coordinates (shrunk to fit the
    // monitor with the same shape), makes its context current with vsync and loads GL. Fails
    // with a message when there is no display or no GL 3.3 core.
    Base::Failure Create(const std::string& title, int width, int height);

    // Feeds the window's events into `input` until Detach; safe to call once per window.
    void Attach(engine::Input& input);
    void Detach() { _input = nullptr; }

    // Where the window is now (false while it is minimised: that is no place to remember).
    bool GetGeometry(Geometry& geometry) const;
    // Moves and sizes the window to `geometry` when the size is sensible and enough of it lies
    // on a monitor's work area; else keeps the size and place it opened with. True if placed.
    bool Place(const Geometry& geometry);
    void Show();
    // Minimised, or no longer focused after having had the focus.
    bool WantsPause() const { return _iconified || (_everFocused && !_focused); }
    bool Iconified() const { return _iconified; }

    void PollEvents();
    void SwapBuffers();
    bool ShouldClose() const;
    void RequestClose();

    int FramebufferWidth() const { return _fbWidth; }
    // The window's size in screen coordinates (what the X server and xdotool count in).
    void WindowSize(int& width, int& height) const
    {
        width = _winWidth;
        height = _winHeight;
    }
    int FramebufferHeight() const { return _fbHeight; }
    // Dots per inch of framebuffer pixels on the window's monitor.
    float Dpi() const { return _dpi; }
    engine::Screen CurrentScreen() const;

    // Sets the system cursor to an RGBA image (top row first) with its hotspot in pixels from
    // the top-left corner; an empty image restores the default arrow.
    void SetCursorImage(int width, int height, const std::vector<std::uint8_t>& rgba, int hotX, int hotY);

    // Maps a GLFW key code to the engine's; KeyCode::None for keys the game ignores.
    static engine::KeyCode MapKey(int glfwKey);

    // Whether the process can reach a display at all (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayAvailable();

private:
    static void OnCursorPos(GLFWwindow* w, double x, double y);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);

    glm::vec2 ToPixels(double x, double y) const;
    void UpdateSizes();

    GLFWwindow* _window = nullptr;
    GLFWcursor* _cursor = nullptr;
    engine::Input* _input = nullptr;
    bool _dragging = false;
    int _fbWidth = 0, _fbHeight = 0, _winWidth = 0, _winHeight = 0;
    float _dpi = engine::Screen::DefaultDpi;
    bool _ownsGlfw = false;
    bool _focused = false;
    bool _everFocused = false;
    bool _iconified = false;
};

} // namespace platform::desktop
