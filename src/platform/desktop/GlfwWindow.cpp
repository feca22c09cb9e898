/*
 * Opens the window and turns GLFW's callbacks into engine input. GLFW calls plain functions, so
 * Create stores the object in the window's user pointer and each callback gets it back through
 * Self. UpdateSizes keeps the framebuffer and window sizes that ToPixels scales with, and passes
 * the screen on to the attached input. The _dragging flag is shared by the cursor, button and
 * focus callbacks, so that a Down is followed by one Up or Cancel.
 */
#include "platform/desktop/GlfwWindow.h"

#include "platform/desktop/SanitizerBuild.h"
#include "platform/gl/GlApi.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::desktop
{
namespace
{

// Latest error text, kept at file scope because GLFW's error callback carries no window or user
// pointer. Create appends it to its messages.
std::string g_lastGlfwError;

void OnGlfwError(int code, const char* description)
{
    g_lastGlfwError =
        std::string(description ? description : "unknown") + " (GLFW error " + std::to_string(code) + ")";
}

GlfwWindow* Self(GLFWwindow* w)
{
    return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

} // namespace

bool GlfwWindow::DisplayAvailable()
{
    // A variable that is set but empty counts as no display. Nothing is opened here, so Create can
    // still fail after this returns true.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

GlfwWindow::~GlfwWindow()
{
    // The cursor and window go before glfwTerminate, after which their handles are invalid.
    // _ownsGlfw is set once glfwInit succeeds, so GLFW is also shut down when the window itself
    // failed to open.
    if (_cursor != nullptr) glfwDestroyCursor(_cursor);
    if (_window != nullptr) glfwDestroyWindow(_window);
    if (_ownsGlfw) glfwTerminate();
}

Base::Failure GlfwWindow::Create(const std::string& title, int width, int height)
{
    // GLFW allows this before glfwInit, and it has to come first for the reason of a failed init
    // to be caught.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) return "no window can be opened: " + g_lastGlfwError;
    _ownsGlfw = true;

    // Keep the portrait shape but fit the monitor's work area (a 1280-pixel-tall window does
    // not fit many screens).
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
    {
        int ax = 0, ay = 0, aw = 0, ah = 0;
        glfwGetMonitorWorkarea(monitor, &ax, &ay, &aw, &ah);
        if (aw > 0 && ah > 0)
        {
            // One factor for both sides keeps the shape, and the 1.0 stops it from enlarging. For
            // 720 x 1280 on a 1920 x 1040 work area the height decides: 0.92 * 1040 / 1280 =
            // 0.7475, giving 538 x 957.
            const double fit = std::min({1.0, 0.92 * aw / width, 0.92 * ah / height});
            width = std::max(1, static_cast<int>(std::lround(width * fit)));
            height = std::max(1, static_cast<int>(std::lround(height * fit)));
        }
    }

    // Hints affect only windows created afterwards, so all are set before glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // Shown once it is where it belongs (Show).
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    _window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (_window == nullptr) return "the window could not be opened with OpenGL 3.3: " + g_lastGlfwError;
    // Both the GL loader and glfwSwapInterval act on the current context, so this precedes them.
    glfwMakeContextCurrent(_window);
    if (gladLoadGL(glfwGetProcAddress) == 0) return "the OpenGL 3.3 entry points could not be loaded";
    glfwSwapInterval(1);
    // Set before the callbacks are registered, so that Self finds the object from the first event
    // on.
    glfwSetWindowUserPointer(_window, this);
    glfwSetCursorPosCallback(_window, OnCursorPos);
    glfwSetMouseButtonCallback(_window, OnMouseButton);
    glfwSetKeyCallback(_window, OnKey);
    glfwSetFramebufferSizeCallback(_window, OnFramebufferSize);
    glfwSetWindowFocusCallback(_window, OnFocus);
    glfwSetWindowIconifyCallback(_window, OnIconify);
    UpdateSizes();
    return std::nullopt;
}

bool GlfwWindow::GetGeometry(Geometry& geometry) const
{
    // When minimised, `geometry` is left untouched.
    if (_window == nullptr || glfwGetWindowAttrib(_window, GLFW_ICONIFIED)) return false;
    glfwGetWindowPos(_window, &geometry.X, &geometry.Y);
    glfwGetWindowSize(_window, &geometry.Width, &geometry.Height);
    return geometry.Width > 0 && geometry.Height > 0;
}

bool GlfwWindow::Place(const Geometry& geometry)
{
    if (_window == nullptr) return false;
    if (geometry.Width < MinSide || geometry.Height < MinSide || geometry.Width > MaxSide ||
        geometry.Height > MaxSide)
        return false;
    // A window remembered on a monitor that is gone (or a hand-edited file) must not open where
    // nobody can see it.
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    bool visible = false;
    for (int i = 0; i < count && !visible; ++i)
    {
        int ax = 0, ay = 0, aw = 0, ah = 0;
        glfwGetMonitorWorkarea(monitors[i], &ax, &ay, &aw, &ah);
        // Length shared by window and work area along x, negative when they are apart. With a work
        // area from 0 to 1920, a 720-wide window at X = 1880 shares 40 and is refused; at X = 1800
        // it shares 120 and passes. Both directions must pass on the same monitor.
        const long overlapX = std::min<long>(static_cast<long>(geometry.X) + geometry.Width, ax + aw) -
                              std::max<long>(geometry.X, ax);
        const long overlapY = std::min<long>(static_cast<long>(geometry.Y) + geometry.Height, ay + ah) -
                              std::max<long>(geometry.Y, ay);
        visible = overlapX >= MinVisible && overlapY >= MinVisible;
    }
    if (!visible) return false;
    glfwSetWindowSize(_window, geometry.Width, geometry.Height);
    glfwSetWindowPos(_window, geometry.X, geometry.Y);
    UpdateSizes();
    return true;
}

void GlfwWindow::Show()
{
    if (_window == nullptr) return;
    glfwShowWindow(_window);
    UpdateSizes();
}

// Rereads both sizes and derives the density from them. Runs after creation, placing, showing and
// each framebuffer resize, since any of these can change the values.
void GlfwWindow::UpdateSizes()
{
    glfwGetFramebufferSize(_window, &_fbWidth, &_fbHeight);
    glfwGetWindowSize(_window, &_winWidth, &_winHeight);
    // Density of framebuffer pixels: the monitor's physical size when it reports a sensible
    // one, else the desktop convention of 96 dpi per unit of content scale.
    const float pixelsPerUnit =
        _winWidth > 0 ? static_cast<float>(_fbWidth) / static_cast<float>(_winWidth) : 1.0f;
    float dpi = 0.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
    {
        int mmWide = 0, mmHigh = 0;
        glfwGetMonitorPhysicalSize(monitor, &mmWide, &mmHigh);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        // Pixels per inch of the primary monitor, with 25.4 mm to the inch: 1920 across 527 mm is
        // about 92.5. The factor converts screen coordinates to framebuffer pixels, so 2
        // framebuffer pixels per unit double it.
        if (mode != nullptr && mmWide > 0)
            dpi = static_cast<float>(mode->width) / (static_cast<float>(mmWide) / 25.4f) * pixelsPerUnit;
    }
    // Written as a negation so that NaN fails too. With no monitor or no physical width dpi is
    // still 0 and lands here; a content scale of 1.5 then gives 144.
    if (!(dpi >= 60.0f && dpi <= 700.0f))
    {
        float sx = 1.0f, sy = 1.0f;
        glfwGetWindowContentScale(_window, &sx, &sy);
        dpi = 96.0f * std::max(sx, pixelsPerUnit);
    }
    _dpi = dpi;
    if (_input != nullptr) _input->SetScreen(CurrentScreen());
}

engine::Screen GlfwWindow::CurrentScreen() const
{
    engine::Screen screen;
    // A minimised window can report a 0 x 0 framebuffer; the engine is given at least one pixel
    // each way.
    screen.Width = std::max(_fbWidth, 1);
    screen.Height = std::max(_fbHeight, 1);
    screen.Dpi = _dpi;
    return screen;
}

void GlfwWindow::Attach(engine::Input& input)
{
    // The pointer is borrowed: `input` must stay alive until Detach or until events stop. The
    // screen is sent at once because the earlier UpdateSizes calls had no input to tell.
    _input = &input;
    _input->SetScreen(CurrentScreen());
}

void GlfwWindow::PollEvents()
{
    // The input callbacks below run inside this call, on the calling thread.
    glfwPollEvents();
}
void GlfwWindow::SwapBuffers()
{
    glfwSwapBuffers(_window);
}
bool GlfwWindow::ShouldClose() const
{
    return _window == nullptr || glfwWindowShouldClose(_window);
}
void GlfwWindow::RequestClose()
{
    glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

glm::vec2 GlfwWindow::ToPixels(double x, double y) const
{
    const double sx = _winWidth > 0 ? static_cast<double>(_fbWidth) / _winWidth : 1.0;
    const double sy = _winHeight > 0 ? static_cast<double>(_fbHeight) / _winHeight : 1.0;
    // In a 720 x 1280 window with a 1440 x 2560 framebuffer, (100, 200) becomes (200, 2160).
    return {static_cast<float>(x * sx), static_cast<float>(_fbHeight - y * sy)};
}

void GlfwWindow::OnCursorPos(GLFWwindow* w, double x, double y)
{
    GlfwWindow* self = Self(w);
    if (self == nullptr || self->_input == nullptr) return;
    const glm::vec2 p = self->ToPixels(x, y);
    // During a drag the motion belongs to the pointer; otherwise it is only hovering.
    if (self->_dragging)
        self->_input->PushPointer({engine::PointerEvent::MouseId, engine::PointerPhase::Move, p, 0.0});
    else
        self->_input->SetMousePosition(p);
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/)
{
    GlfwWindow* self = Self(w);
    if (self == nullptr || self->_input == nullptr || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    // The button callback carries no position, so it is asked for here.
    glfwGetCursorPos(w, &x, &y);
    const glm::vec2 p = self->ToPixels(x, y);
    if (action == GLFW_PRESS && !self->_dragging)
    {
        self->_dragging = true;
        self->_input->PushPointer({engine::PointerEvent::MouseId, engine::PointerPhase::Down, p, 0.0});
    }
    else if (action == GLFW_RELEASE && self->_dragging)
    {
        self->_dragging = false;
        self->_input->PushPointer({engine::PointerEvent::MouseId, engine::PointerPhase::Up, p, 0.0});
        self->_input->SetMousePosition(p);
    }
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/)
{
    GlfwWindow* self = Self(w);
    // Auto-repeat is dropped, so a held key counts as one press.
    if (self == nullptr || self->_input == nullptr || action == GLFW_REPEAT) return;
    const engine::KeyCode code = MapKey(key);
    if (code != engine::KeyCode::None) self->_input->PushKey(code, action == GLFW_PRESS);
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int /*width*/, int /*height*/)
{
    if (GlfwWindow* self = Self(w)) self->UpdateSizes();
}

void GlfwWindow::OnIconify(GLFWwindow* w, int iconified)
{
    if (GlfwWindow* self = Self(w)) self->_iconified = iconified != 0;
}

void GlfwWindow::OnFocus(GLFWwindow* w, int focused)
{
    GlfwWindow* self = Self(w);
    if (self == nullptr) return;
    self->_focused = focused != 0;
    // Latches on the first focus and is never cleared; WantsPause depends on that.
    self->_everFocused = self->_everFocused || self->_focused;
    if (focused || !self->_dragging) return;
    // The release will go to another window: the drag ends here.
    self->_dragging = false;
    if (self->_input != nullptr)
    {
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        self->_input->PushPointer(
            {engine::PointerEvent::MouseId, engine::PointerPhase::Cancel, self->ToPixels(x, y), 0.0});
    }
}

void GlfwWindow::SetCursorImage(int width, int height, const std::vector<std::uint8_t>& rgba, int hotX,
                                int hotY)
{
    if (_window == nullptr) return;
    GLFWcursor* cursor = nullptr;
    // Needs exactly four bytes per pixel, 4096 for 32 x 32. Otherwise `cursor` stays null, which
    // makes glfwSetCursor restore the arrow.
    if (width > 0 && height > 0 &&
        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        std::vector<std::uint8_t> pixels = rgba; // GLFW wants a mutable pointer
        GLFWimage image{width, height, pixels.data()};
        // GLFW copies the pixels, so the local buffer may go. The hotspot is clamped to lie inside
        // the image.
        cursor = glfwCreateCursor(&image, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
    }
    // The new cursor is set before the old one is destroyed, because destroying the one in use
    // would revert the window to the arrow.
    glfwSetCursor(_window, cursor);
    if (_cursor != nullptr) glfwDestroyCursor(_cursor);
    _cursor = cursor;
}

engine::KeyCode GlfwWindow::MapKey(int key)
{
    using engine::KeyCode;
    // The ranges are mapped by offset, so the engine's A to Z, Alpha0 to Alpha9 and F1 to F12 must
    // each stay consecutive and in order: C is A + 2.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key)
    {
    case GLFW_KEY_ESCAPE:
        return KeyCode::Escape;
    case GLFW_KEY_SPACE:
        return KeyCode::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        return KeyCode::Enter;
    case GLFW_KEY_BACKSPACE:
        return KeyCode::Backspace;
    case GLFW_KEY_TAB:
        return KeyCode::Tab;
    case GLFW_KEY_LEFT:
        return KeyCode::Left;
    case GLFW_KEY_RIGHT:
        return KeyCode::Right;
    case GLFW_KEY_UP:
        return KeyCode::Up;
    case GLFW_KEY_DOWN:
        return KeyCode::Down;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
        return KeyCode::Shift;
    default:
        return KeyCode::None;
    }
}

} // namespace platform::desktop
