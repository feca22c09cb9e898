#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The game's shipped resources, addressed by a path relative to the assets folder without its
// extension ("Levels/BeginnerLevels", "Jsons/TableConfig").
//
// Text resources are files under the assets folder; the first of the known text extensions
// that exists wins (.yaml, .yml, .json, .txt, .bytes, then a file with no extension when the
// name has no dot). Paths are
// resolved inside the assets folder only: absolute paths, ".." segments, backslashes and empty
// segments are refused, so a name read from a configuration file cannot reach other files.
// Audio clips are made by code (SoundSynth) and registered under a resource path of their own.
class Resources
{
public:
    // Text resources larger than this are refused (the level pack is a few hundred kilobytes).
    static constexpr std::size_t MaxTextBytes = 16u << 20;
    static constexpr std::string_view TextExtensions[] = {".yaml", ".yml", ".json", ".txt", ".bytes", ""};

    explicit Resources(std::filesystem::path assetsDir);

    // The text of the resource, or none when it does not exist (or cannot be read, which is
    // logged as an error).
    std::optional<std::string> LoadText(std::string_view path) const;
    // The file that LoadText would read, if any.
    std::optional<std::filesystem::path> Find(std::string_view path) const;

    void AddClip(std::string_view path, std::shared_ptr<const AudioClip> clip);
    // The clip registered under `path`; else the provider's clip for it (kept for later calls);
    // else null.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    // Makes clips on demand (the synthesised sounds); returns null for paths it does not know.
    void SetClipProvider(std::function<std::shared_ptr<const AudioClip>(std::string_view path)> provider)
    {
        _clipProvider = std::move(provider);
    }

    const std::filesystem::path& AssetsDir() const { return _assetsDir; }

    // Whether `path` is a well-formed resource path (see above).
    static bool IsValidPath(std::string_view path);

private:
    std::filesystem::path _assetsDir;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
    std::function<std::shared_ptr<const AudioClip>(std::string_view path)> _clipProvider;
};

} // namespace engine
