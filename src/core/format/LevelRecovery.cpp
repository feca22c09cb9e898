// The player's saved copy of a pack: read it, create it from the shipped pack on first start,
// and keep a damaged copy aside under a name that says so. Only a copy that opened and is not a
// pack is damage; a copy that cannot be opened or read stays in place and is never written
// over in that session, since it may hold progress that a later start can read.

#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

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

// The saved copy's reading in its stages: the shipped resource first (it is what the player
// gets when the saved copy fails), then the saved copy, then what is done with the copy.
struct LevelParser::SavedPackLoading::State
{
    enum class Stage
    {
        Resource,
        Shipped,
        Saved,
        Done,
    };

    State(std::string filePath, std::string fallbackFilePath)
        : FilePath(std::move(filePath)), FallbackFilePath(std::move(fallbackFilePath))
    {
    }

    std::string FilePath;
    std::string FallbackFilePath;
    Stage At = Stage::Resource;
    std::optional<PackReading> Reading;
    std::string ResourceText;
    LevelPack Shipped;
    std::optional<Base::Result<LevelPack>> Result;
    // The saved copy: whether it is missing, and why it could not be read or is not a pack.
    bool Missing = false;
    bool ReadFailed = false;
    std::string Reason;

    void Finish(Base::Result<LevelPack> result)
    {
        Result.emplace(std::move(result));
        Reading.reset();
        At = Stage::Done;
    }

    // What is done with a saved copy that is missing or could not be used.
    void HandleCopy();
};

void LevelParser::SavedPackLoading::State::HandleCopy()
{
    const std::string& filePath = FilePath;
    const std::string& reason = Reason;
    const bool readOnly = LevelFormat::Settings().ReadOnly;
    const auto shipped = [this] { return Base::Result<LevelPack>::Ok(Shipped); };
    if (readOnly)
    {
        // The copy belongs to the game that holds the folder: nothing here moves or replaces it.
        if (!Missing)
            Warn("The saved level progress " + filePath + " cannot be read (" + reason +
                 "); play starts from the shipped levels");
        return Finish(shipped());
    }
    if (ReadFailed && !IsOversizedFile(filePath))
    {
        // Not damage: the file could not be opened or read (permissions, an I/O error, not a
        // file at all). It may well hold the player's progress, so it stays as it is, and
        // nothing is written over it this session.
        Warn("The saved level progress " + filePath + " cannot be read (" + reason +
             "); it is left as it is, play starts from the shipped levels and progress will not be saved");
        LevelFormat::ProtectSavedCopy(filePath);
        return Finish(shipped());
    }
    if (!Missing)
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
            return Finish(shipped());
        }
        Warn("The saved level progress " + filePath + " is damaged (" + reason + "); it is kept as " +
             *keepPath + " and play starts from the shipped levels");
    }

    // First start (or a copy moved aside): the saved copy starts as the shipped text.
    const auto error = SafeFile::Replace(filePath, TempFilePathFor(filePath), ResourceText);
    if (error) Warn("Cannot create the saved level progress: " + *error);
    LevelFormat::NotifyWritten({filePath, !error, 0, -1});
    Finish(shipped());
}

LevelParser::SavedPackLoading::SavedPackLoading(std::string filePath, std::string fallbackFilePath)
    : _state(std::make_unique<State>(std::move(filePath), std::move(fallbackFilePath)))
{
}

LevelParser::SavedPackLoading::~SavedPackLoading() = default;

bool LevelParser::SavedPackLoading::Step(int levels)
{
    using Stage = State::Stage;
    State& s = *_state;
    switch (s.At)
    {
    case Stage::Resource:
    {
        auto resourceText = LevelFormat::LoadResource(s.FallbackFilePath);
        if (!resourceText)
        {
            s.Finish(Base::Result<LevelPack>::Fail(resourceText.Error()));
            return true;
        }
        s.Reading.emplace(std::move(*resourceText));
        s.At = Stage::Shipped;
        [[fallthrough]];
    }
    case Stage::Shipped:
    {
        if (!s.Reading->Step(levels)) return false;
        Base::Result<LevelPack> shipped = s.Reading->Take();
        if (!shipped)
        {
            s.Finish(Base::Result<LevelPack>::Fail(s.FallbackFilePath + ": " + shipped.Error()));
            return true;
        }
        s.Shipped = std::move(*shipped);
        s.ResourceText = s.Reading->Text();
        s.Reading.reset();

        // A temporary file is only ever left by a write that a crash cut short; it is never
        // read. (With another game holding the folder it may be that game's write under way.)
        if (!LevelFormat::Settings().ReadOnly) RemoveLeftTemporaryFile(TempFilePathFor(s.FilePath));

        auto read = SafeFile::ReadIfExists(s.FilePath, MaxFileBytes);
        s.Missing = read && !*read;
        s.ReadFailed = !read;
        s.Reason = read.Error();
        if (!read || !*read)
        {
            s.HandleCopy();
            return true;
        }
        // The saved copy is read in the next steps.
        s.Reading.emplace(std::move(**read));
        s.At = Stage::Saved;
        return false;
    }
    case Stage::Saved:
    {
        if (!s.Reading->Step(levels)) return false;
        Base::Result<LevelPack> saved = s.Reading->Take();
        if (saved)
        {
            s.Finish(std::move(saved));
            return true;
        }
        s.Reason = saved.Error();
        s.HandleCopy();
        return true;
    }
    case Stage::Done:
        break;
    }
    return true;
}

Base::Result<LevelPack> LevelParser::SavedPackLoading::Take()
{
    if (!_state->Result)
        return Base::Result<LevelPack>::Fail("the level packs have not been read to their end");
    return std::move(*_state->Result);
}

LevelPack& LevelParser::SavedPackLoading::Shipped()
{
    return _state->Shipped;
}

Base::Result<LevelPack> LevelParser::DeserializeLevelPack(const std::string& filePath,
                                                          const std::string& fallbackFilePath,
                                                          LevelPack* shippedPack)
{
    SavedPackLoading loading(filePath, fallbackFilePath);
    while (!loading.Step(std::numeric_limits<int>::max()))
    {
    }
    Base::Result<LevelPack> result = loading.Take();
    if (shippedPack != nullptr && result) *shippedPack = loading.Shipped();
    return result;
}

} // namespace Core::Game
