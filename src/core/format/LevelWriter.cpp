// Writing a level pack: the text (LevelText), checked against what the reader takes back, and
// the write of a file through a temporary file beside it.

#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/SafeFile.h"
#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"
#include "core/format/LevelPieces.h"
#include "core/format/LevelText.h"

namespace Core::Game
{

using Base::SafeFile;
using LevelFormat::LevelText;

namespace
{

// The text of the pack, or why the game must not write it: a text its own reader would refuse
// (too long, or too many values) would set the saved copy aside on the next start. Measured
// first, so a refused pack costs no memory for its text.
template <typename Pack> Base::Result<std::string> CheckedText(const Pack& pack)
{
    LevelText measure(nullptr);
    measure.Pack(pack);
    if (measure.Bytes() > LevelParser::MaxFileBytes)
        return Base::Result<std::string>::Fail(
            "the pack's text would be " + std::to_string(measure.Bytes()) + " bytes, more than the " +
            std::to_string(LevelParser::MaxFileBytes) + " a level file may hold");
    if (measure.Values() > LevelParser::MaxValues)
        return Base::Result<std::string>::Fail(
            "the pack would hold " + std::to_string(measure.Values()) + " values, more than the " +
            std::to_string(LevelParser::MaxValues) + " a level file may hold");
    std::string text;
    text.reserve(measure.Bytes());
    LevelText write(&text);
    write.Pack(pack);
    return Base::Result<std::string>::Ok(std::move(text));
}

std::string NotARegularFile(std::filesystem::file_type type)
{
    switch (type)
    {
    case std::filesystem::file_type::symlink:
        return "it is a symbolic link";
    case std::filesystem::file_type::directory:
        return "it is a folder";
    case std::filesystem::file_type::fifo:
        return "it is a FIFO";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "it is a device";
    case std::filesystem::file_type::socket:
        return "it is a socket";
    default:
        return "it is something other than a file";
    }
}

template <typename Pack> std::string Text(const Pack& pack)
{
    LevelText measure(nullptr);
    measure.Pack(pack);
    std::string text;
    text.reserve(measure.Bytes());
    LevelText write(&text);
    write.Pack(pack);
    return text;
}

// The saves' level texts, kept from one save to the next: one writer at a time makes a save's
// text, but the writer thread and a synchronous save may take turns.
struct SavePieces
{
    std::mutex Mutex;
    LevelFormat::LevelPieces Pieces;
};

SavePieces& TheSavePieces()
{
    static SavePieces pieces;
    return pieces;
}

} // namespace

Base::Failure LevelFormat::WriteSnapshot(const LevelPack& snapshot, const std::string& path)
{
    try
    {
        auto text = [&]
        {
            auto& pieces = TheSavePieces();
            std::lock_guard lock(pieces.Mutex);
            return pieces.Pieces.CheckedText(snapshot);
        }();
        if (!text) return path + " is kept as it was: " + text.Error();
        return SafeFile::Replace(path, LevelParser::TempFilePathFor(path), *text);
    }
    catch (const std::exception& e)
    {
        return "cannot write " + path + ": " + e.what();
    }
}

std::string LevelParser::ToYaml(const LevelPackSer& levelPackSer)
{
    return Text(levelPackSer);
}

std::string LevelParser::ToYaml(const LevelPack& levelPack)
{
    return Text(levelPack);
}

Base::Result<std::string> LevelParser::WritableText(const LevelPack& levelPack)
{
    try
    {
        return CheckedText(levelPack);
    }
    catch (const std::exception& e)
    {
        return Base::Result<std::string>::Fail(std::string("cannot make the pack's text: ") + e.what());
    }
}

Base::Failure LevelParser::WriteLevelPackFile(const LevelPack& levelPack, const std::string& filePath)
{
    // Only a regular file is replaced: a FIFO, a device, a folder or a link at the path is
    // left alone (the rename would put a new file in its place, not write through it).
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(filePath, ec);
    if (!ec && status.type() != std::filesystem::file_type::not_found &&
        status.type() != std::filesystem::file_type::regular)
        return "cannot write " + filePath + ": " + NotARegularFile(status.type()) +
               ", not a regular file; nothing was written";
    try
    {
        auto text = CheckedText(levelPack);
        if (!text) return "cannot write " + filePath + ": " + text.Error();
        const auto error = SafeFile::Write(filePath, *text);
        if (!error) return std::nullopt;
        // The file's own error may name the temporary file; the caller knows only its own.
        const std::size_t colon = error->rfind(": ");
        return "cannot write " + filePath + ": " +
               (colon == std::string::npos ? *error : error->substr(colon + 2));
    }
    catch (const std::exception& e)
    {
        return "cannot write " + filePath + ": " + e.what();
    }
}

std::string LevelParser::TempFilePath()
{
    return LevelFormat::Settings().PersistentDataPath + "/TempLevels.yaml";
}

std::string LevelParser::TempFilePathFor(const std::string& filePath)
{
    constexpr const char* TempName = "TempLevels.yaml";
    if (std::filesystem::path(filePath).filename() == TempName) return filePath + ".tmp";
    return SafeFile::FolderOf(filePath) + "/" + TempName;
}

} // namespace Core::Game
