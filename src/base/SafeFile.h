#pragma once

// The one home for reading and writing whole files, shared by the level store, the stored
// preferences, the device id, the analytics queue, the log, screenshots and the web test hook:
//
//   Read(path, maxBytes)         the whole file, refused past maxBytes (a huge or endless file,
//                                a device, a FIFO cannot take unbounded memory)
//   ReadIfExists(path, maxBytes) the same, with a missing file told apart from a failure
//   Write(path, text)            crash-safe replacement through a fresh temporary file with a
//                                name of its own, created exclusively
//   Replace(path, temp, text)    the same through a temporary file of a fixed name
//   AppendLine(path, line)       one synced line at the end of a file
//   OpenForWriting(path)         a stream on a fresh, empty file (the log)
//   RemoveTemporaries(path)      removes what Write left behind when a crash cut it short
//   RenameNoReplace, Exists, Remove, FolderOf
//   SetAfterWrite(hook)          called after every successful write (the web build syncs its
//                                browser storage there)
//
// Failures come back as a message (Base::Failure, Base::Result): nothing means success.
//
// No write follows a symbolic link: a link planted where the game writes (the file itself, its
// temporary file) is never written through. Write and Replace rename over the target, which
// replaces a link there with the new file and leaves what it pointed to alone; AppendLine and
// OpenForWriting refuse a link, or anything that is not a plain file, with a message that says so.
//
// Write and Replace write the new text to a temporary file in the same folder, flush and sync
// it, rename it over the target (an atomic step on POSIX file systems) and then sync the folder
// so that the rename itself survives a power loss. Write's temporary file is named
// ".NAME.tmp-XXXXXX", made with a name no other file has, so two writers never share one; a
// crash may leave it behind, and RemoveTemporaries clears it away. Replace's temporary file has
// the name it is given: whatever is found there (a leftover, a link) is removed first and the
// file created anew, exclusively; the caller makes sure no one else writes it at the same time.

#include "base/Result.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Base
{

class SafeFile
{
public:
    // Reads the whole file. Files larger than maxBytes are refused, so a huge or endless file
    // (a device, a FIFO) cannot take unbounded memory. The message does not repeat the path.
    static Result<std::string> Read(const std::string& path, std::size_t maxBytes);

    // As Read, but no file at the path is not a failure: the value is then empty.
    static Result<std::optional<std::string>> ReadIfExists(const std::string& path, std::size_t maxBytes);

    // Replaces the file at `path` with `text` through a temporary file of its own beside it. On
    // failure the file at `path` keeps its previous content and no temporary file is left.
    static Failure Write(const std::string& path, std::string_view text);

    // The same through `tempPath`, which must be in the same folder.
    static Failure Replace(const std::string& path, const std::string& tempPath, std::string_view text);

    // Appends `line` and a newline with a single write, then syncs the file. When the file does
    // not end in a newline (a line torn by a crash) a newline goes first, so the torn line
    // cannot swallow the new one.
    static Failure AppendLine(const std::string& path, std::string_view line);

    // A new, empty file at `path` (an earlier file there is emptied) opened for writing; the
    // caller closes it with std::fclose.
    static Result<std::FILE*> OpenForWriting(const std::string& path);

    // Removes the temporary files that Write leaves beside `path` when it is cut short. Only for
    // a folder that no one else writes at the same time.
    static void RemoveTemporaries(const std::string& path);

    // Called after every successful Replace, Write and AppendLine with the path written; may be
    // set from any thread.
    static void SetAfterWrite(std::function<void(const std::string& path)> hook);

    // Renames `path` to `newPath` without replacing an existing file at `newPath`.
    static Failure RenameNoReplace(const std::string& path, const std::string& newPath);

    // Whether anything is at the path (a link counts, wherever it points).
    static bool Exists(const std::string& path);

    // Deletes the file when it exists; true when no file is left at the path.
    static bool Remove(const std::string& path);

    // The folder part of a path ("." for a bare file name).
    static std::string FolderOf(const std::string& path);
};

} // namespace Base
