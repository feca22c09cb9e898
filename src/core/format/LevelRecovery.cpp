// The player's saved copy of a pack: read it, create it from the shipped pack on first start,
// and keep a damaged copy aside under a name that says so. Only a copy that opened and is not a
// pack is damage; a copy that cannot be opened or read stays in place and is never written
// over in that session, since it may hold progress that a later start can read.

#include <filesystem>
#include <system_error>

#include "base/SafeFile.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

using Base::SafeFile;

using LevelFormat::Warn;

namespace
{

void RemoveLeftTemporaryFile(const std::string& tempPath)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(tempPath, ec);
    if (ec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) return;
    if (!std::filesystem::remove(tempPath, ec) || ec)
        Warn("Cannot remove the unfinished save " + tempPath + (ec ? ": " + ec.message() : std::string()));
}

// A regular file past the size cap: the game never writes one, so it is damage, not a file
// that merely could not be read this time.
bool IsOversizedFile(const std::string& filePath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec) || ec) return false;
    const auto size = std::filesystem::file_size(filePath, ec);
    return !ec && size > LevelParser::MaxFileBytes;
}

} // namespace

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

Base::Result<LevelPack> LevelParser::DeserializeLevelPack(const std::string& filePath,
                                                          const std::string& fallbackFilePath,
                                                          LevelPack* shippedPack)
{
    // The shipped pack is always read: it is what the player gets when the saved copy fails.
    const auto resourceText = LevelFormat::LoadResource(fallbackFilePath);
    if (!resourceText) return Base::Result<LevelPack>::Fail(resourceText.Error());
    Base::Result<LevelPack> shipped = DeserializeLevelPack(*resourceText);
    if (!shipped) return Base::Result<LevelPack>::Fail(fallbackFilePath + ": " + shipped.Error());
    if (shippedPack != nullptr) *shippedPack = *shipped;

    // A temporary file is only ever left by a write that a crash cut short; it is never read.
    // (With another game holding the folder it may be that game's write under way.)
    const bool readOnly = LevelFormat::Settings().ReadOnly;
    if (!readOnly) RemoveLeftTemporaryFile(TempFilePathFor(filePath));

    const auto read = SafeFile::ReadIfExists(filePath, MaxFileBytes);
    const bool missing = read && !*read;
    std::string reason = read.Error();
    if (read && *read)
    {
        Base::Result<LevelPack> saved = DeserializeLevelPack(**read);
        if (saved) return saved;
        reason = saved.Error();
    }
    if (readOnly)
    {
        // The copy belongs to the game that holds the folder: nothing here moves or replaces it.
        if (!missing)
            Warn("The saved level progress " + filePath + " cannot be read (" + reason +
                 "); play starts from the shipped levels");
        return shipped;
    }
    if (!read && !IsOversizedFile(filePath))
    {
        // Not damage: the file could not be opened or read (permissions, an I/O error, not a
        // file at all). It may well hold the player's progress, so it stays as it is, and
        // nothing is written over it this session.
        Warn("The saved level progress " + filePath + " cannot be read (" + reason +
             "); it is left as it is, play starts from the shipped levels and progress will not be saved");
        LevelFormat::ProtectSavedCopy(filePath);
        return shipped;
    }
    if (!missing)
    {
        // A saved copy that opened but is not a pack (or is far larger than any pack): keep it
        // for the player (or support) under a name that says so, before anything replaces it.
        const auto keepPath = UnreadableCopyPath(filePath);
        const auto moveError = keepPath ? SafeFile::RenameNoReplace(filePath, *keepPath)
                                        : std::optional<std::string>("no free name to keep it under");
        if (moveError)
        {
            Warn("The saved level progress " + filePath + " is damaged (" + reason +
                 ") and cannot be moved aside (" + *moveError +
                 "); it is left as it is and progress will not be saved");
            LevelFormat::ProtectSavedCopy(filePath);
            return shipped;
        }
        Warn("The saved level progress " + filePath + " is damaged (" + reason + "); it is kept as " +
             *keepPath + " and play starts from the shipped levels");
    }

    // First start (or a copy moved aside): the saved copy starts as the shipped text.
    const auto error = SafeFile::Replace(filePath, TempFilePathFor(filePath), *resourceText);
    if (error) Warn("Cannot create the saved level progress: " + *error);
    LevelFormat::NotifyWritten({filePath, !error, 0, -1});
    return shipped;
}

} // namespace Core::Game
