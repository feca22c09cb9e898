/*
 * Finds shipped texts as files under one folder and keeps audio clips in a map in memory. LoadText
 * checks the path, lets Find pick the file by trying the extensions in order, and reads it anew on
 * every call. LoadClip answers from the map first and then asks the provider, storing what it
 * makes.
 */
#include "engine/runtime/Resources.h"

#include "base/SafeFile.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine
{

Resources::Resources(std::filesystem::path assetsDir) : _assetsDir(std::move(assetsDir)) {}

bool Resources::IsValidPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // "Levels/A" gives "Levels" and "A", then start is 9, past the size of 8, and the loop ends.
    // "a//b" yields an empty segment and is refused.
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) const
{
    if (!IsValidPath(path)) return std::nullopt;
    const std::filesystem::path base = _assetsDir / std::filesystem::path(std::string(path));
    // The extension is not part of the path: a name with one is only looked up with another
    // appended, never as it stands.
    const std::string_view last =
        path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    const bool hasDot = last.find('.') != std::string_view::npos;
    for (const std::string_view ext : TextExtensions)
    {
        if (ext.empty() && hasDot) continue;
        std::filesystem::path candidate = base;
        // Appended, not replaced: "v1.2" has to become "v1.2.yaml", where replace_extension would
        // give "v1.yaml".
        candidate += std::string(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const
{
    // Find checks this too, but returns the same empty result for a bad path and a missing file;
    // testing here lets only the bad one be logged.
    if (!IsValidPath(path))
    {
        Log::Warning("Resource path refused: \"" + std::string(path.substr(0, 200)) + "\"");
        return std::nullopt;
    }
    const auto file = Find(path);
    if (!file) return std::nullopt;
    auto read = Base::SafeFile::ReadIfExists(file->string(), MaxTextBytes);
    // Callers only learn that there is no text; this line names the file and why (a shipped
    // pack past MaxTextBytes would otherwise read as a missing one).
    if (!read)
    {
        Log::Error("Resource " + std::string(path) + " not read from " + file->string() + ": " +
                   read.Error() + " (a shipped text may hold at most " + std::to_string(MaxTextBytes >> 20) +
                   " MB)");
        return std::nullopt;
    }
    return std::move(*read);
}

void Resources::AddClip(std::string_view path, std::shared_ptr<const AudioClip> clip)
{
    // A second clip under the same path replaces the first; holders of the old one keep it alive
    // through their shared pointer.
    _clips.insert_or_assign(std::string(path), std::move(clip));
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view path)
{
    const auto it = _clips.find(path);
    if (it != _clips.end()) return it->second;
    if (!_clipProvider) return nullptr;
    auto clip = _clipProvider(path);
    // A null result is not stored, so the provider is asked again the next time.
    if (clip) _clips.emplace(std::string(path), clip);
    return clip;
}

} // namespace engine
