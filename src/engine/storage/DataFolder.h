#pragma once

#include <filesystem>
#include <string>

namespace engine
{

// The persistent data folder: where the saved level pack, the preferences, the device id, the
// analytics file and the log live.
//
// Chosen in this order: the --data option, the QUORLET_DATA_DIR environment variable, then the
// user's data folder for the game ($XDG_DATA_HOME/quorlet or ~/.local/share/quorlet on Linux,
// ~/Library/Application Support/Quorlet on macOS, %APPDATA%\Quorlet on Windows, /data in the
// browser, where the web platform mounts its storage). The folder is made when missing.
class DataFolder
{
public:
    static constexpr const char* EnvironmentVariable = "QUORLET_DATA_DIR";

    // The folder to use, given the command-line choice (empty when none).
    static std::filesystem::path Resolve(const std::filesystem::path& fromCommandLine);
    // The platform's default for the game.
    static std::filesystem::path Default();
    // Makes the folder (and its parents); false with a message when it cannot be made or is
    // not a folder.
    static bool Prepare(const std::filesystem::path& folder, std::string& error);
};

} // namespace engine
