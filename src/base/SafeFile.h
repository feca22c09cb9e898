#pragma once

// The one home for reading and writing whole files, shared by the level store, the stored
// preferences, the device id, the analytics queue, screenshots and the web test hook:
//
//   Read(path, maxBytes)        the whole file, refused past maxBytes (a huge or endless file,
//                               a device, a FIFO cannot take unbounded memory)
//   Replace(path, temp, text)   crash-safe replacement through a temporary file in the folder
//   Write(path, text)           Replace through "<path>.tmp"
//   AppendLine(path, line)      one synced line at the end of a file
//   RenameNoReplace, Exists, Remove, FolderOf
//   SetAfterWrite(hook)         called after every successful write (the web build syncs its
//                               browser storage there)
//
// Failures come back as a message (Base::Failure): nothing means success.
//
// Replace() writes the new text to a temporary file in the same folder, flushes and syncs it,
// renames it over the target (an atomic step on POSIX file systems) and then syncs the folder
// so that the rename itself survives a power loss. The temporary file may be left behind by a
// crash; it is never read, and the next write truncates it.

#include "base/Result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Base
{

class SafeFile
{
public:
    struct ReadResult
    {
        std::optional<std::string> Text; // the file's bytes; empty optional on failure
        std::string Error;               // why the file could not be read (without the path)
        bool Missing = false;            // true when there is no file at the path
    };

    // Reads the whole file. Files larger than maxBytes are refused, so a huge or endless file
    // (a device, a FIFO) cannot take unbounded memory.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

    // Replaces the file at `path` with `text` through `tempPath`, which must be in the same
    // folder. Returns an error text, or nothing on success. On failure the file at `path` keeps
    // its previous content.
    static Failure Replace(const std::string& path, const std::string& tempPath, std::string_view text);

    // Replace(path, path + ".tmp", text).
    static Failure Write(const std::string& path, std::string_view text);

    // Appends `line` and a newline with a single write, then syncs the file. When the file does
    // not end in a newline (a line torn by a crash) a newline goes first, so the torn line
    // cannot swallow the new one.
    static Failure AppendLine(const std::string& path, std::string_view line);

    // Called after every successful Replace, Write and AppendLine with the path written; may be
    // set from any thread.
    static void SetAfterWrite(std::function<void(const std::string& path)> hook);

    // Renames `path` to `newPath` without replacing an existing file at `newPath`.
    static Failure RenameNoReplace(const std::string& path, const std::string& newPath);

    static bool Exists(const std::string& path);

    // Deletes the file when it exists; true when no file is left at the path.
    static bool Remove(const std::string& path);

    // The folder part of a path ("." for a bare file name).
    static std::string FolderOf(const std::string& path);
};

} // namespace Base
