#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine
{

class Engine;

// Builds the scene a platform runs: called once, after the engine and its services exist and
// before the first frame. The game and the demo scene are factories of this kind, so a platform
// runs either without knowing which.
using SceneFactory = std::function<void(Engine&)>;

// How the game executable was asked to run. Every platform takes the same options and ignores
// the ones that do not concern it.
struct RunOptions
{
    enum class Mode
    {
        Default,    // the desktop window when the build has it, else headless
        Headless,
        Screenshot, // offscreen render of Frames frames into ScreenshotFile (desktop build)
    };

    Mode RunMode = Mode::Default;

    // Persistent data folder. Empty: the QUORLET_DATA_DIR environment variable, else the user's
    // data folder for the game (see DataFolder).
    std::filesystem::path DataDir;
    // Shipped text resources; empty: the assets folder the build was configured with.
    std::filesystem::path AssetsDir;

    // Headless: the pointer and key script (see the README's input-script section).
    std::filesystem::path InputScript;
    // Frames to run before stopping; none: headless runs until the script ends (plus one
    // second), windows run until closed, screenshots render a settled scene.
    std::optional<std::int64_t> Frames;
    // JSON-lines event log (log lines, sounds, analytics, preference writes, quit). Empty: none.
    std::filesystem::path EventsFile;
    // Screenshot mode: the PNG to write.
    std::filesystem::path ScreenshotFile;

    // Drawable size in pixels and display density; windows report their own and override these.
    int Width = 720;
    int Height = 1280;
    float Dpi = 160.0f;
    // Headless and screenshot runs advance the clock by this much per frame.
    double FrameTime = 1.0 / 60.0;
};

// Parses the executable's command line into `options`. Returns an empty string on success, else
// a message for the user (unknown option, missing or bad value). `--help` yields the usage text
// with `wantsHelp` set.
std::string ParseRunOptions(int argc, const char* const* argv, RunOptions& options, bool& wantsHelp);

// The usage text of the game executable.
std::string RunOptionsUsage(const std::string& program);

} // namespace engine
