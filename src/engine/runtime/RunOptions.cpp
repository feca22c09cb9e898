/*
 * Turns the command line into run options and works out where the program and its assets lie.
 * ParseRunOptions fills in the program's folder from argv[0], then walks the arguments once from
 * left to right and returns an empty string on success or a message for the first problem it
 * meets. Options accepted before that problem stay written in the caller's struct.
 * FindAssetsFolder uses the folder found there, so it belongs after parsing.
 */
#include "engine/runtime/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine
{

namespace
{
// Succeeds only when the whole text is one number: "12" passes, "12px" and an empty text do not.
// On failure out may still have changed, since from_chars stores 12 before the leftover "px" is
// noticed, so callers must use out only after true.
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>)
    {
        // std::stod throws when there is no number or it is out of range, which the catch turns
        // into false. It also accepts "inf" and "nan"; the isfinite test refuses those.
        try
        {
            std::size_t used = 0;
            const double v = std::stod(std::string(text), &used);
            if (used != text.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        }
        catch (...)
        {
            return false;
        }
    }
    else
    {
        // Overflow is reported through ec, so "99999999999" is refused for an int instead of
        // wrapping round.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}
} // namespace

std::string RunOptionsUsage(const std::string& program)
{
    // The option names and defaults here are plain text, so a change to the parser or to a default
    // in RunOptions has to be repeated in this list.
    return "Usage: " + program +
           " [options]\n"
           "  --headless          run without a window: fixed frame time, scripted input, no drawing\n"
           "  --input FILE        headless: pointer and key script (see the README)\n"
           "  --frames N          stop after N frames\n"
           "  --data DIR          persistent data folder (also QUORLET_DATA_DIR)\n"
           "  --events FILE       write the JSON-lines event log to FILE\n"
           "  --screenshot FILE   render offscreen and write a PNG to FILE (desktop build)\n"
           "  --assets DIR        shipped resources (default: the build's assets folder)\n"
           "  --size WxH          drawable size in pixels (default 720x1280)\n"
           "  --dpi N             display density for gesture distances (default 160)\n"
           "  --frame-time S      seconds per frame in headless and screenshot runs (default 1/60)\n"
           "  --level N           show level N, counted from 0 (default: the player's current level)\n"
           "  --demo              run the engine's demo scene instead of the game\n"
           "  --verbose           also print the services' progress lines (they are always in the log file)\n"
           "  --reduced-motion    less motion: quicker waves and spins that fade in place\n"
           "  --haptics           headless: act as a device that vibrates (pulses go to the event log)\n"
           "  --help              this text\n";
}

// Returns an empty path when the folder cannot be told; FindAssetsFolder then skips the places
// near the program.
std::filesystem::path ExecutableFolder(const char* argv0)
{
    namespace fs = std::filesystem;
    if (argv0 == nullptr || *argv0 == '\0') return {};
    std::error_code ec;
    const std::string_view name(argv0);
    fs::path program;
    // A name with a slash is relative to the current folder, so this must run before the program
    // changes that folder. A bare name was found through PATH, and the search is repeated below.
    if (name.find('/') != std::string_view::npos)
        program = fs::absolute(fs::path(name), ec);
    else if (const char* path = std::getenv("PATH"))
    {
        std::string_view rest(path);
        // With PATH set to "/a::/b" this tries /a, then the current folder for the empty entry,
        // then /b, and stops at the first regular file. The last entry has no colon after it, so
        // it is tested before the break.
        while (program.empty())
        {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            const fs::path candidate = fs::path(folder.empty() ? "." : std::string(folder)) / fs::path(name);
            if (fs::is_regular_file(candidate, ec)) program = fs::absolute(candidate, ec);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (program.empty()) return {};
    // Symbolic links are followed, so a link in one folder to a program in another gives the
    // folder of the real program, near which its assets are looked for. If that fails, the
    // unresolved path serves.
    const fs::path real = fs::weakly_canonical(program, ec);
    return (ec ? program : real).parent_path();
}

std::filesystem::path FindAssetsFolder(const RunOptions& options)
{
    namespace fs = std::filesystem;
    // A folder named by the option, or else by the environment, is returned without testing that
    // it exists, so a mistyped one is not silently replaced by another. A variable that is set but
    // empty counts as unset.
    if (!options.AssetsDir.empty()) return options.AssetsDir;
    if (const char* env = std::getenv("QUORLET_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    if (!options.ExecutableDir.empty())
    {
        const fs::path beside = options.ExecutableDir / "assets";
        if (fs::is_directory(beside, ec)) return beside;
        // For a program in /usr/bin this is /usr/share, then the game's folder name, then assets.
        const fs::path installed =
            options.ExecutableDir.parent_path() / "share" / options.Game.FolderName / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    // The last resort is relative to the current folder and is returned untested.
    return "assets";
}

std::string ParseRunOptions(int argc, const char* const* argv, RunOptions& options, bool& wantsHelp)
{
    // A folder the caller has already set is kept.
    if (argc > 0 && options.ExecutableDir.empty()) options.ExecutableDir = ExecutableFolder(argv[0]);
    wantsHelp = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view inlineValue;
        bool hasInline = false;
        // "--size=720x1280" is split into "--size" and "720x1280". Only the first '=' counts, so
        // "--data=a=b" has the value "a=b".
        if (const auto eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos)
        {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        // Fetches the option's value from behind the '=' or from the next argument, and returns a
        // message only on failure. Advancing i uses up that next argument, so the loop does not
        // read it as an option of its own.
        const auto value = [&](std::string_view& out) -> std::string
        {
            if (hasInline)
            {
                out = inlineValue;
                return out.empty() ? "option " + std::string(arg) + " needs a value" : std::string();
            }
            if (i + 1 >= argc || !argv[i + 1] || std::string_view(argv[i + 1]).empty())
                return "option " + std::string(arg) + " needs a value";
            out = argv[++i];
            return {};
        };
        // For options that are simply on or off: "--demo=1" is refused rather than having its
        // value ignored.
        const auto flag = [&]() -> std::string
        { return hasInline ? "option " + std::string(arg) + " takes no value" : std::string(); };

        std::string_view v;
        std::string problem;
        if (arg == "--help" || arg == "-h")
        {
            // Help ends the parsing at once, so later arguments are not checked; a mistake
            // standing before it is still reported instead.
            wantsHelp = true;
            return {};
        }
        else if (arg == "--headless")
        {
            if (!(problem = flag()).empty()) return problem;
            // The --screenshot branch makes the matching test, so the pair is refused in either
            // order.
            if (options.RunMode == RunOptions::Mode::Screenshot)
                return "--headless and --screenshot cannot be combined";
            options.RunMode = RunOptions::Mode::Headless;
        }
        else if (arg == "--input" || arg == "--data" || arg == "--events" || arg == "--screenshot" ||
                 arg == "--assets")
        {
            if (!(problem = value(v)).empty()) return problem;
            const std::filesystem::path path{std::string(v)};
            if (arg == "--input")
                options.InputScript = path;
            else if (arg == "--data")
                options.DataDir = path;
            else if (arg == "--events")
                options.EventsFile = path;
            else if (arg == "--assets")
                options.AssetsDir = path;
            else
            {
                if (options.RunMode == RunOptions::Mode::Headless)
                    return "--headless and --screenshot cannot be combined";
                // The file name also selects the mode; no separate option is needed.
                options.ScreenshotFile = path;
                options.RunMode = RunOptions::Mode::Screenshot;
            }
        }
        else if (arg == "--demo")
        {
            if (!(problem = flag()).empty()) return problem;
            options.Demo = true;
        }
        else if (arg == "--reduced-motion")
        {
            if (!(problem = flag()).empty()) return problem;
            options.ReducedMotion = true;
        }
        else if (arg == "--haptics")
        {
            if (!(problem = flag()).empty()) return problem;
            options.Haptics = true;
        }
        else if (arg == "--verbose")
        {
            if (!(problem = flag()).empty()) return problem;
            options.Verbose = true;
        }
        else if (arg == "--level")
        {
            if (!(problem = value(v)).empty()) return problem;
            int n = 0;
            // "-1" is a valid int, so the sign needs its own test. Parsing into a local keeps a
            // refused value out of options.
            if (!ParseNumber(v, n) || n < 0)
                return "--level needs a level number, 0 or more, counted from 0 (got \"" + std::string(v) +
                       "\")";
            options.Level = n;
        }
        else if (arg == "--frames")
        {
            if (!(problem = value(v)).empty()) return problem;
            std::int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0)
                return "--frames needs a whole number of frames, 0 or more (got \"" + std::string(v) + "\")";
            options.Frames = n;
        }
        else if (arg == "--size")
        {
            if (!(problem = value(v)).empty()) return problem;
            // For "720x1280" x is 3, giving "720" and "1280". A missing 'x' must be tested first,
            // because npos + 1 wraps to 0 and the height would be read from the whole text.
            // "1x2x3" fails, as "2x3" is no number.
            const auto x = v.find('x');
            int w = 0;
            int h = 0;
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
                return "--size needs WIDTHxHEIGHT in pixels, for example 720x1280 (got \"" + std::string(v) +
                       "\")";
            options.Width = w;
            options.Height = h;
        }
        else if (arg == "--dpi")
        {
            if (!(problem = value(v)).empty()) return problem;
            float dpi = 0.0f;
            if (!ParseNumber(v, dpi) || dpi <= 0.0f || dpi > 2000.0f)
                return "--dpi needs a density between 1 and 2000 (got \"" + std::string(v) + "\")";
            options.Dpi = dpi;
        }
        else if (arg == "--frame-time")
        {
            if (!(problem = value(v)).empty()) return problem;
            double t = 0.0;
            // Exactly 1 is accepted and 0 is not. The value must be a decimal such as 0.02: "1/60"
            // fails because parsing stops at the slash.
            if (!ParseNumber(v, t) || t <= 0.0 || t > 1.0)
                return "--frame-time needs seconds between 0 and 1 (got \"" + std::string(v) + "\")";
            options.FrameTime = t;
        }
        else
        {
            // Arguments without dashes end here as well, since none are taken by position. A value
            // after '=' has been cut off by now, so the message shows the name alone.
            return "unknown option \"" + std::string(arg) + "\" (try --help)";
        }
    }
    return {};
}

} // namespace engine
