#pragma once
// The game's desktop window (GLFW, OpenGL 3.3 core) and the glue from its events to the
// engine's input.
//
// Sizes: the window is asked for in screen coordinates, the game draws in framebuffer pixels,
// which differ on high-density displays. The engine's Screen is the framebuffer: mouse
// positions are scaled from window coordinates to pixels and flipped so y grows upward from the
// bottom-left corner. The primary (left) button makes the mouse a pointer: press, drag, release
// become Down, Move, Up events; losing focus mid-drag cancels it. Escape is the back key.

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
    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens a resizable window of about width x height screen coordinates (shrunk to fit the
    // monitor with the same shape), makes its context current with vsync and loads GL. False
    // with a message when there is no display or no GL 3.3 core.
    bool Create(const std::string& title, int width, int height, std::string* error);

    // Feeds the window's events into `input` until Detach; safe to call once per window.
    void Attach(engine::Input& input);
    void Detach() { _input = nullptr; }

    void PollEvents();
    void SwapBuffers();
    bool ShouldClose() const;
    void RequestClose();

    int FramebufferWidth() const { return _fbWidth; }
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

    glm::vec2 ToPixels(double x, double y) const;
    void UpdateSizes();

    GLFWwindow* _window = nullptr;
    GLFWcursor* _cursor = nullptr;
    engine::Input* _input = nullptr;
    bool _dragging = false;
    int _fbWidth = 0, _fbHeight = 0, _winWidth = 0, _winHeight = 0;
    float _dpi = engine::Screen::DefaultDpi;
    bool _ownsGlfw = false;
};

} // namespace platform::desktop
