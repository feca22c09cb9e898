#include "platform/desktop/DesktopPlatform.h"

#include "base/Result.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/PlayProbe.h"
#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Preferences.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/GlfwWindow.h"
#include "platform/desktop/PngFile.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/openal/OpenAlAudioBackend.h"

#include <GLFW/glfw3.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace platform::desktop
{
namespace
{

// The window's place and size, kept in the preferences between runs (screen coordinates).
constexpr const char* WindowX = "window.x";
constexpr const char* WindowY = "window.y";
constexpr const char* WindowWidth = "window.width";
constexpr const char* WindowHeight = "window.height";

// For tests that drive the window from outside (xdotool): when the run keeps an event log, the
// board in play is written to it as a "play" entry each time it comes to rest at a new level or
// a new place: { level, nodes: [{ x, y, windowX, windowY }] }, each node's grid point and its
// centre in window coordinates (from the top-left corner, as the X server counts).
class PlayLog
{
public:
    void Update(engine::Application& app, const GlfwWindow& window)
    {
        const auto board = engine::PlayProbe::BoardInPlay();
        if (!board || !engine::ScriptProbe::IsIdle()) return;
        int winW = 0, winH = 0;
        window.WindowSize(winW, winH);
        const double sx =
            window.FramebufferWidth() > 0 ? static_cast<double>(winW) / window.FramebufferWidth() : 1;
        const double sy =
            window.FramebufferHeight() > 0 ? static_cast<double>(winH) / window.FramebufferHeight() : 1;
        std::vector<int> places;
        nlohmann::json nodes = nlohmann::json::array();
        for (const Core::Data::Point& p : board->Nodes)
        {
            const auto at = engine::ScriptProbe::NodeScreenPosition(p.x, p.y);
            if (!at) continue;
            const int wx = static_cast<int>(std::lround(at->x * sx));
            const int wy = static_cast<int>(std::lround((window.FramebufferHeight() - at->y) * sy));
            places.insert(places.end(), {p.x, p.y, wx, wy});
            nodes.push_back({{"x", p.x}, {"y", p.y}, {"windowX", wx}, {"windowY", wy}});
        }
        if (board->Level == _level && places == _places) return;
        _level = board->Level;
        _places = std::move(places);
        app.Events().Write("play", {{"level", board->Level}, {"nodes", std::move(nodes)}});
    }

private:
    int _level = -1;
    std::vector<int> _places;
};

void RestoreGeometry(GlfwWindow& window, const engine::Preferences& prefs)
{
    if (!prefs.HasKey(WindowWidth) || !prefs.HasKey(WindowHeight)) return;
    GlfwWindow::Geometry g;
    g.X = prefs.GetInt(WindowX);
    g.Y = prefs.GetInt(WindowY);
    g.Width = prefs.GetInt(WindowWidth);
    g.Height = prefs.GetInt(WindowHeight);
    if (!window.Place(g))
        engine::Log::Info("the window's remembered place is off every screen or of no sensible size; "
                          "it opens at its usual place");
}

void RememberGeometry(const GlfwWindow& window, engine::Preferences& prefs)
{
    GlfwWindow::Geometry g;
    if (!window.GetGeometry(g)) return;
    prefs.SetInt(WindowX, g.X);
    prefs.SetInt(WindowY, g.Y);
    prefs.SetInt(WindowWidth, g.Width);
    prefs.SetInt(WindowHeight, g.Height);
}

// SIGINT (Ctrl+C in the terminal) and SIGTERM ask the window to quit the way closing it does:
// the game saves, the last frame is drawn (and written when a screenshot was asked for) and the
// event log ends with "quit" and "end". Tests end a window run this way once they have seen
// what they sent arrive.
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int)
{
    g_quitSignal = 1;
}

class QuitSignals
{
public:
    QuitSignals()
    {
        g_quitSignal = 0;
        _int = std::signal(SIGINT, OnQuitSignal);
        _term = std::signal(SIGTERM, OnQuitSignal);
    }
    ~QuitSignals()
    {
        std::signal(SIGINT, _int);
        std::signal(SIGTERM, _term);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void (*_int)(int) = SIG_DFL;
    void (*_term)(int) = SIG_DFL;
};

// The game's font in the assets folder; none when the game names no font.
std::string FontPath(const engine::RunOptions& options)
{
    if (options.Game.FontFile.empty()) return {};
    return (engine::FindAssetsFolder(options) / options.Game.FontFile).string();
}

// The renderer with the game's font; a missing font only costs the text.
bool CreateRenderer(gl::GlRenderer& renderer, const engine::RunOptions& options)
{
    const std::string font = FontPath(options);
    if (const Base::Failure failure = renderer.Create(font, 0))
    {
        engine::Log::Error("the renderer could not start: " + *failure);
        return false;
    }
    if (!font.empty() && !renderer.FontProblem().empty())
        engine::Log::Warning("text will not be drawn: " + renderer.FontProblem());
    return true;
}

bool WriteImage(const std::filesystem::path& file, int width, int height, std::vector<std::uint8_t> rgba)
{
    Image image{width, height, std::move(rgba)};
    if (const Base::Failure failure = PngFile::Write(file, image))
    {
        engine::Log::Error("the screenshot could not be written: " + *failure);
        return false;
    }
    engine::Log::Info("screenshot written to " + file.string());
    return true;
}

// The default framebuffer's back buffer, top row first.
std::vector<std::uint8_t> ReadBackBuffer(int width, int height)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255; // the window's alpha channel is not part of the picture
    return flipped;
}

} // namespace

std::filesystem::path WindowScreenshotFile(const engine::RunOptions& options)
{
    if (!options.ScreenshotFile.empty()) return options.ScreenshotFile;
    const char* file = std::getenv("QUORLET_WINDOW_SCREENSHOT");
    return file != nullptr ? std::filesystem::path(file) : std::filesystem::path();
}

const char* NoDisplayMessage()
{
    return "quorlet: no display to open a window on (DISPLAY is not set); play in the browser with "
           "`bash scripts/serve-web.sh`, or render a picture with --screenshot FILE";
}

int RunScreenshot(const engine::RunOptions& options, const engine::SceneFactory& scene)
{
    if (options.ScreenshotFile.empty())
    {
        engine::Log::Error("no screenshot file given");
        return 1;
    }
    EglOffscreen context;
    if (const Base::Failure failure = context.Create())
    {
        engine::Log::Error("offscreen rendering is not available: " + *failure);
        return 1;
    }
    const int width = std::max(options.Width, 1);
    const int height = std::max(options.Height, 1);
    gl::GlFramebuffer target;
    if (const Base::Failure failure = target.Create(width, height))
    {
        engine::Log::Error("offscreen rendering is not available: " + *failure);
        return 1;
    }
    gl::GlRenderer renderer;
    if (!CreateRenderer(renderer, options)) return 1;

    if (!options.InputScript.empty())
    {
        // A scripted screenshot: the script drives the game as in a headless run (for its
        // frames, or until a second after its last moment), then the last frame is drawn.
        try
        {
            headless::HeadlessRunner runner(options);
            if (!runner.Start(scene))
            {
                engine::Log::Error(runner.Error());
                return 1;
            }
            runner.Run();
            gl::DrawList drawList;
            gl::SceneDrawList::Build(runner.GetRuntime().GetEngine().GetScene(),
                                     &runner.GetRuntime().App().Labels(), width, height, drawList);
            target.Bind();
            renderer.Render(drawList, width, height);
            const bool written = WriteImage(options.ScreenshotFile, width, height, target.ReadPixels());
            runner.Finish();
            return written ? 0 : 1;
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(e.what());
            return 1;
        }
    }

    try
    {
        // Nothing is heard in a screenshot run: the recording backend keeps it silent.
        auto created = engine::Runtime::Create(options, nullptr);
        if (!created)
        {
            engine::Log::Error(created.Error());
            return 1;
        }
        engine::Runtime& runtime = **created;
        runtime.GetInput().SetScreen(engine::Screen{width, height, options.Dpi});
        runtime.Load(scene);
        const std::int64_t frames = std::max<std::int64_t>(options.Frames.value_or(SettleFrames), 1);
        gl::DrawList drawList;
        for (std::int64_t frame = 0; frame < frames && !runtime.QuitRequested(); ++frame)
        {
            runtime.Frame(options.FrameTime);
            gl::SceneDrawList::Build(runtime.GetEngine().GetScene(), &runtime.App().Labels(), width, height,
                                     drawList);
            target.Bind();
            renderer.Render(drawList, width, height);
        }
        const bool written = WriteImage(options.ScreenshotFile, width, height, target.ReadPixels());
        runtime.Shutdown();
        return written ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(e.what());
        return 1;
    }
}

int RunDesktop(const engine::RunOptions& options, const engine::SceneFactory& scene)
{
    if (!GlfwWindow::DisplayAvailable())
    {
        std::fprintf(stderr, "%s\n", NoDisplayMessage());
        return 1;
    }
    GlfwWindow window;
    if (const Base::Failure failure = window.Create(options.Game.Title, options.Width, options.Height))
    {
        engine::Log::Error(*failure);
        return 1;
    }
    gl::GlRenderer renderer;
    if (!CreateRenderer(renderer, options)) return 1;

    std::unique_ptr<engine::AudioBackend> audio;
    if (auto opened = openal::OpenAlAudioBackend::Open())
        audio = std::move(*opened);
    else
        engine::Log::Warning(opened.Error());

    try
    {
        auto created = engine::Runtime::Create(options, std::move(audio));
        if (!created)
        {
            engine::Log::Error(created.Error());
            return 1;
        }
        engine::Runtime& runtime = **created;
        RestoreGeometry(window, runtime.App().Prefs());
        window.Show();
        window.Attach(runtime.GetInput());
        runtime.Load(scene);
        QuitSignals signals;

        gl::DrawList drawList;
        PlayLog playLog;
        const std::filesystem::path screenshot = WindowScreenshotFile(options);
        double last = glfwGetTime();
        std::int64_t frame = 0;
        std::uint64_t cursorVersion = 0;
        bool ok = true;
        while (!runtime.QuitRequested())
        {
            window.PollEvents();
            if (g_quitSignal != 0 && !runtime.App().QuitRequested())
            {
                engine::Log::Info("quit signal received");
                runtime.App().Quit();
            }
            // Closing the window still draws this last frame, so a screenshot can be taken.
            const bool closing = window.ShouldClose();
            const engine::Cursor& cursor = runtime.App().GetCursor();
            if (cursor.Version() != cursorVersion)
            {
                cursorVersion = cursor.Version();
                if (const auto& image = cursor.Image())
                    window.SetCursorImage(image->Width, image->Height, image->Rgba,
                                          static_cast<int>(cursor.Hotspot().x),
                                          static_cast<int>(cursor.Hotspot().y));
                else
                    window.SetCursorImage(0, 0, {}, 0, 0);
            }
            // Minimised or left for another window: the game stands still (and saves).
            runtime.App().SetPaused(window.WantsPause());
            if (window.Iconified() && !closing && !runtime.QuitRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const double now = glfwGetTime();
            // A stalled frame (window dragged, machine busy) does not fast-forward the game.
            const double dt = std::clamp(now - last, 0.0, 0.1);
            last = now;
            runtime.Frame(dt);
            if (!options.EventsFile.empty()) playLog.Update(runtime.App(), window);

            const int width = std::max(window.FramebufferWidth(), 1);
            const int height = std::max(window.FramebufferHeight(), 1);
            gl::SceneDrawList::Build(runtime.GetEngine().GetScene(), &runtime.App().Labels(), width, height,
                                     drawList);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            renderer.Render(drawList, width, height);

            ++frame;
            const bool lastFrame =
                closing || runtime.QuitRequested() || (options.Frames && frame >= *options.Frames);
            if (lastFrame && !screenshot.empty())
                ok = WriteImage(screenshot, width, height, ReadBackBuffer(width, height));
            window.SwapBuffers();
            if (lastFrame) break;
            // A frame-rate cap the game asked for, on top of vsync (which a virtual display
            // may not have).
            const int fps = runtime.App().TargetFrameRate();
            if (fps > 0)
            {
                const double wait = 1.0 / fps - (glfwGetTime() - now);
                if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
        window.Detach();
        RememberGeometry(window, runtime.App().Prefs());
        runtime.Shutdown();
        return ok ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        window.Detach();
        engine::Log::Error(e.what());
        return 1;
    }
}

} // namespace platform::desktop
