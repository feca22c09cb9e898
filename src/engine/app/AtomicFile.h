#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// Small files in the persistent data folder, written so that a crash or a power cut at any
// moment leaves either the old or the new content, never a torn mix: the new content goes to
// "<file>.tmp", is flushed and synced, then renamed over the file, and the folder is synced.
class AtomicFile
{
public:
    // Writes `content` to `file`; on failure returns false with a message in `error` and leaves
    // the old file as it was.
    static bool Write(const std::filesystem::path& file, std::string_view content, std::string& error);

    // Appends one line (a newline is added) to `file` with a single write, then syncs it. If the
    // file does not end in a newline (a line torn by a crash), a newline is written first so the
    // torn line cannot swallow the new one.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line, std::string& error);

    // Reads a whole file of at most `maxBytes`. None when it is missing (error empty) or cannot
    // be read or is larger (error set).
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);

    // Called after every successful write or append, with the file written; the web build
    // syncs its browser storage here.
    static void SetAfterWrite(std::function<void(const std::filesystem::path&)> hook);

private:
    static void AfterWrite(const std::filesystem::path& file);
};

} // namespace engine
