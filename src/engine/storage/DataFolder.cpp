/*
 * Chooses the folder for a game's data and makes sure it exists. Resolve takes the command line
 * first, then an environment variable, then the platform's default, and touches no disk; Prepare
 * creates the chosen folder and reports failure as text.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>

namespace engine
{

namespace
{
std::filesystem::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // Unset and empty variables both give an empty path, which callers take as "try the next
    // choice".
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
} // namespace

std::filesystem::path DataFolder::Default(const GameIdentity& game)
{
#if defined(__EMSCRIPTEN__)
    (void)game; // the browser's storage is mounted at one place for every game
    return "/data";
#elif defined(_WIN32)
    const auto appData = FromEnvironment("APPDATA");
    return appData.empty() ? std::filesystem::path(game.Title) : appData / game.Title;
#elif defined(__APPLE__)
    const auto home = FromEnvironment("HOME");
    return home.empty() ? std::filesystem::path("." + game.FolderName)
                        : home / "Library" / "Application Support" / game.Title;
#else
    const auto xdg = FromEnvironment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG specification asks, and the HOME fallback is
    // used.
    if (!xdg.empty() && xdg.is_absolute()) return xdg / game.FolderName;
    const auto home = FromEnvironment("HOME");
    return home.empty() ? std::filesystem::path("." + game.FolderName)
                        : home / ".local" / "share" / game.FolderName;
#endif
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& fromCommandLine,
                                          const GameIdentity& game)
{
    if (!fromCommandLine.empty()) return fromCommandLine;
    const auto env = FromEnvironment(EnvironmentVariable);
    if (!env.empty()) return env;
    return Default(game);
}

Base::Failure DataFolder::Prepare(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // This test decides, not the creation's result, so an existing folder succeeds. A plain file
    // at that path leaves ec clear and yields "not a folder".
    if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return "The data folder " + folder.string() + " cannot be used" +
           (ec ? ": " + ec.message() : std::string(": not a folder"));
}

} // namespace engine
