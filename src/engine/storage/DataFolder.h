#pragma once

#include <filesystem>
#include <string>

#include "base/Result.h"

#include "engine/runtime/RunOptions.h"

namespace engine
{

// The persistent data folder: where the saved level pack, the preferences, the device id, the
// analytics file and the log live.
//
// Chosen in this order: the --data option, the QUORLET_DATA_DIR environment variable, then the
// user's data folder for the game, named by its identity ($XDG_DATA_HOME/<FolderName> or
// ~/.local/share/<FolderName> on Linux, ~/Library/Application Support/<Title> on macOS,
// %APPDATA%\<Title> on Windows, /data in the browser, where the web platform mounts its
// storage). The folder is made when missing.
class DataFolder
{
public:
    static constexpr const char* EnvironmentVariable = "QUORLET_DATA_DIR";

    // The folder to use, given the command-line choice (empty when none).
    static std::filesystem::path Resolve(const std::filesystem::path& fromCommandLine,
                                         const GameIdentity& game);
    // The platform's default for the game.
    static std::filesystem::path Default(const GameIdentity& game);
    // Makes the folder (and its parents); the reason when it cannot be made or is not a folder.
    static Base::Failure Prepare(const std::filesystem::path& folder);
};

} // namespace engine
