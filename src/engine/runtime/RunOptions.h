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

// Who the game is. The app fills it in; the engine and the platforms hold no game's name or
// font of their own.
struct GameIdentity
{
    // The window's title; the data folder's name on macOS and Windows.
    std::string Title = "Game";
    // The data folder's name on Linux ($XDG_DATA_HOME/<FolderName>), the installed data folder
    // (<prefix>/share/<FolderName>) and the log file (<FolderName>.log).
    std::string FolderName = "game";
    // The text font, relative to the assets folder; empty: text is not drawn.
    std::filesystem::path FontFile;
};

// How the game executable was asked to run. Every platform takes the same options and ignores
// the ones that do not concern it.
struct RunOptions
{
    enum class Mode
    {
        Default, // the desktop window when the build has it, else headless
        Headless,
        Screenshot, // offscreen render of Frames frames into ScreenshotFile (desktop build)
    };

    Mode RunMode = Mode::Default;
    GameIdentity Game;

    // Persistent data folder. Empty: the QUORLET_DATA_DIR environment variable, else the user's
    // data folder for the game (see DataFolder).
    std::filesystem::path DataDir;
    // Shipped resources (levels, tables, font); empty: found at run time (see FindAssetsFolder).
    std::filesystem::path AssetsDir;
    // The folder of the running executable, from the command line's program name (empty when
    // it cannot be told); assets are looked for beside it.
    std::filesystem::path ExecutableDir;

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

    // The level to show, counted from 0 as the level store counts; none: the player's current
    // level. Only captions count from 1.
    std::optional<int> Level;
    // Run the engine's demo scene instead of the game (platform tests).
    bool Demo = false;
    // Print the services' progress lines (QuietLog) on stderr too; the log file has them anyway.
    bool Verbose = false;
    // Less motion for this run, whatever the stored switch says (the player asked for it).
    bool ReducedMotion = false;
    // Headless: pretend the device vibrates, so the pulses are written to the event log.
    bool Haptics = false;
};

// Parses the executable's command line into `options`. Returns an empty string on success, else
// a message for the user (unknown option, missing or bad value). `--help` yields the usage text
// with `wantsHelp` set.
std::string ParseRunOptions(int argc, const char* const* argv, RunOptions& options, bool& wantsHelp);

// The usage text of the game executable.
std::string RunOptionsUsage(const std::string& program);

// The folder of the program named `argv0` as a shell would find it (a path, or a bare name
// looked up in PATH), with links resolved; empty when it cannot be found.
std::filesystem::path ExecutableFolder(const char* argv0);

// The shipped assets folder, the first of:
//   1. options.AssetsDir (--assets DIR), else the QUORLET_ASSETS_DIR environment variable
//      (an override is used as given, even when it does not exist, so its error names it);
//   2. "assets" beside the executable (a build folder, or an unpacked archive);
//   3. the installed data folder, <ExecutableDir>/../share/<FolderName>/assets;
//   4. "assets" in the working folder.
// Nothing in the binary names a folder of the machine it was built on.
std::filesystem::path FindAssetsFolder(const RunOptions& options);

} // namespace engine
