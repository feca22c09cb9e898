// The player's saved copy of a pack: read it, create it from the shipped pack on first start,
// and keep a damaged copy aside under a name that says so.

#include <filesystem>

#include "core/game/LevelParser.h"
#include "core/game/LevelParserDetail.h"
#include "core/game/SafeFile.h"

namespace Core::Game
{

using LevelFormat::Warn;

std::optional<std::string> LevelParser::UnreadableCopyPath(const std::string& filePath)
{
    const std::filesystem::path path(filePath);
    const std::string stem = (path.parent_path() / path.stem()).string();
    const std::string extension = path.extension().string();
    constexpr int MaxCopies = 1000;
    for (int i = 1; i <= MaxCopies; ++i)
    {
        std::string candidate =
            stem + ".unreadable" + (i == 1 ? std::string() : "-" + std::to_string(i)) + extension;
        if (!SafeFile::Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

LevelParser::Result LevelParser::DeserializeLevelPack(const std::string& filePath,
                                                      const std::string& fallbackFilePath,
                                                      LevelPack* shippedPack)
{
    // The shipped pack is always read: it is what the player gets when the saved copy fails.
    std::string resourceError;
    const auto resourceText = LevelFormat::LoadResource(fallbackFilePath, resourceError);
    if (!resourceText) return Result{std::nullopt, resourceError};
    Result shipped = DeserializeLevelPack(*resourceText);
    if (!shipped) return Result{std::nullopt, fallbackFilePath + ": " + shipped.Error};
    if (shippedPack != nullptr) *shippedPack = *shipped.Pack;

    const auto read = SafeFile::Read(filePath, MaxFileBytes);
    std::string reason = read.Error;
    if (read.Text)
    {
        Result saved = DeserializeLevelPack(*read.Text);
        if (saved) return saved;
        reason = saved.Error;
    }
    if (!read.Missing)
    {
        // A saved copy that cannot be read: keep it for the player (or support) under a name
        // that says so, before anything replaces it.
        const auto keepPath = UnreadableCopyPath(filePath);
        const auto moveError = keepPath ? SafeFile::RenameNoReplace(filePath, *keepPath)
                                        : std::optional<std::string>("no free name to keep it under");
        if (moveError)
        {
            Warn("The saved level progress " + filePath + " cannot be read (" + reason +
                 ") nor be moved aside (" + *moveError + "); it is left as it is and progress is not saved");
            LevelFormat::ProtectSavedCopy(filePath);
            return shipped;
        }
        Warn("The saved level progress " + filePath + " cannot be read (" + reason + "); it is kept as " +
             *keepPath + " and play starts from the shipped levels");
    }

    // First start (or a copy moved aside): the saved copy starts as the shipped text.
    const auto error = SafeFile::Replace(filePath, TempFilePathFor(filePath), *resourceText);
    if (error) Warn("Cannot create the saved level progress: " + *error);
    LevelFormat::NotifyWritten(filePath, !error);
    return shipped;
}

} // namespace Core::Game
