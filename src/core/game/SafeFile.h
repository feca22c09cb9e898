#pragma once

// Small file helpers for the level store: reading a whole file with a size limit, and replacing
// a file so that a crash or power loss at any moment leaves either the old or the new content.
//
// Replace() writes the new text to a temporary file in the same folder, flushes and syncs it,
// renames it over the target (an atomic step on POSIX file systems) and then syncs the folder
// so that the rename itself survives a power loss. The temporary file may be left behind by a
// crash; it is never read, and the next write truncates it.

#include <cstddef>
#include <optional>
#include <string>

namespace Core::Game {

class SafeFile {
public:
    struct ReadResult {
        std::optional<std::string> Text;  // the file's bytes; empty optional on failure
        std::string Error;                // why the file could not be read (without the path)
        bool Missing = false;             // true when there is no file at the path
    };

    // Reads the whole file. Files larger than maxBytes are refused, so a huge or endless file
    // (a device, a FIFO) cannot take unbounded memory.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

    // Replaces the file at `path` with `text` through `tempPath`, which must be in the same
    // folder. Returns an error text, or nothing on success. On failure the file at `path` keeps
    // its previous content.
    static std::optional<std::string> Replace(const std::string& path, const std::string& tempPath,
                                              const std::string& text);

    // Renames `path` to `newPath` without replacing an existing file at `newPath`.
    static std::optional<std::string> RenameNoReplace(const std::string& path, const std::string& newPath);

    static bool Exists(const std::string& path);

    // Deletes the file when it exists; true when no file is left at the path.
    static bool Remove(const std::string& path);

    // The folder part of a path ("." for a bare file name).
    static std::string FolderOf(const std::string& path);
};

}  // namespace Core::Game
