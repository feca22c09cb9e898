/*
 * Reads, replaces, appends to, removes and renames files, returning failures as messages, with one
 * implementation for POSIX and one for Windows. On POSIX new content goes to a temporary file that
 * is synced, closed and then renamed over the target, so a reader finds either the old content or
 * the new. Write makes a fresh temporary name and Replace takes the caller's; both end in
 * FinishReplace. A process-wide hook hears the path after each successful replace or append. The
 * Windows half keeps the same interface on standard streams, without syncing.
 */
#include "base/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#if defined(_WIN32)
#include <cstdio>
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Base
{

namespace
{

// Guards g_afterWrite, but is not held while the hook runs.
std::mutex g_hookMutex;
std::function<void(const std::string&)> g_afterWrite;

void AfterWrite(const std::string& path)
{
    // The hook is copied under the lock and called outside it, so it may itself call SetAfterWrite
    // or write a file without deadlocking. A hook that writes through SafeFile is called again for
    // that write.
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_afterWrite;
    }
    if (hook) hook(path);
}

// Takes the error number as an argument because cleanup calls made before the message is built can
// change errno.
std::string ErrnoText(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

#if !defined(_WIN32)

// Closes a descriptor on every path out of a function.
class Fd
{
public:
    // Takes ownership of the descriptor. Copying is deleted, since two owners would close the same
    // number twice.
    explicit Fd(int fd) : _fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int Get() const { return _fd; }
    int Close()
    {
        int rc = 0;
        if (_fd >= 0)
        {
            rc = ::close(_fd);
            // Cleared whatever close returned, so a second Close or the destructor does nothing
            // and cannot close a number since reused elsewhere.
            _fd = -1;
        }
        return rc;
    }

private:
    int _fd;
};

// write may take fewer bytes than asked: of 100 it may take 60, and the loop then offers the
// remaining 40. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd)
{
    int rc;
    do
    {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

#endif

} // namespace

// An empty function switches the hook off.
void SafeFile::SetAfterWrite(std::function<void(const std::string& path)> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_afterWrite = std::move(hook);
}

Result<std::string> SafeFile::Read(const std::string& path, std::size_t maxBytes)
{
    auto read = ReadIfExists(path, maxBytes);
    if (!read) return Result<std::string>::Fail(read.Error());
    // Here a missing file is a failure, where ReadIfExists reports it as a success without text.
    if (!*read) return Result<std::string>::Fail(std::string("cannot open: ") + std::strerror(ENOENT));
    return Result<std::string>::Ok(std::move(**read));
}

std::string SafeFile::FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so its folder is the current one; data/save.txt gives data.
    return parent.empty() ? std::string(".") : parent.string();
}

bool SafeFile::Exists(const std::string& path)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path), ec));
}

bool SafeFile::Remove(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path), ec);
    // Judged by what is left, not by the call's result: a file that was never there counts as
    // removed, and a folder with content stays and gives false.
    return !Exists(path);
}

#if !defined(_WIN32)

namespace
{

int OpenRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
    {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The reason an open of a file to write failed, in words for the log.
std::string OpenFailure(const std::string& what, const std::string& path, int err)
{
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link; the system's
    // own text speaks of too many links.
    if (err == ELOOP) return what + " " + path + ": a symbolic link is in its place; it is not followed";
    return ErrnoText(what, path, err);
}

// Opens `path` to write without following a link and without waiting on a FIFO or a device;
// anything but a plain file is refused.
Result<int> OpenPlainFile(const std::string& path, int flags)
{
    // O_NOFOLLOW covers only the last part of the path; links among the parent folders are still
    // followed.
    const int raw = OpenRetry(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (raw < 0) return Result<int>::Fail(OpenFailure("cannot open", path, errno));
    struct stat st
    {
    };
    // Asks the open descriptor rather than the path, so the file checked is the one that will be
    // written.
    if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(raw);
        return Result<int>::Fail("cannot open " + path + ": not a plain file");
    }
    // Writes to a plain file never wait anyway; the flag only kept the open from blocking.
    ::fcntl(raw, F_SETFL, ::fcntl(raw, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it or hand it on.
    return Result<int>::Ok(raw);
}

void SyncFolderOf(const std::string& path)
{
    // Makes a rename durable. Some file systems (and the browser's) cannot sync a folder; the
    // new content is in place either way, so that is not reported as a failure.
    const int raw = OpenRetry(SafeFile::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (raw < 0) return;
    Fd dir(raw);
    FsyncRetry(dir.Get());
}

// "<folder>/.<name>.tmp-": the start of every temporary file Write makes for `path`.
std::string TemporaryPrefix(const std::string& path)
{
    const std::filesystem::path p(path);
    // data/save.json gives data/.save.json.tmp-. Staying in the target's folder keeps the later
    // rename within one file system. RemoveTemporaries looks for this same prefix.
    return (p.parent_path() / ("." + p.filename().string() + ".tmp-")).string();
}

// Writes `text` into the new file `fd` (at `tempPath`) and renames it over `path`; the
// temporary file is gone afterwards whatever happens.
Failure FinishReplace(Fd& fd, const std::string& path, const std::string& tempPath, std::string_view text)
{
    const auto fail = [&](const std::string& what)
    {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        fd.Close();
        ::unlink(tempPath.c_str());
        return ErrnoText(what, tempPath, err);
    };
    if (!WriteAll(fd.Get(), text.data(), text.size())) return fail("cannot write");
    // Must come before the rename: otherwise a crash could leave the final name on content that
    // never reached the disk.
    if (FsyncRetry(fd.Get()) != 0) return fail("cannot sync");
    // Close can report a write error that was held back until now, so the old file is not replaced
    // before it succeeds.
    if (fd.Close() != 0)
    {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot close", tempPath, err);
    }
    // The rename swaps the name in one step; if it fails, the old file is untouched.
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot rename " + tempPath + " to", path, err);
    }
    SyncFolderOf(path);
    // Reached only after the new content is in place, so the hook never hears of a failed write.
    AfterWrite(path);
    return std::nullopt;
}

} // namespace

Result<std::optional<std::string>> SafeFile::ReadIfExists(const std::string& path, std::size_t maxBytes)
{
    using R = Result<std::optional<std::string>>;
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which the check below then
    // refuses. Unlike the writing side, reading follows links.
    const int raw = OpenRetry(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0)
    {
        // Only a missing file gives the empty success; any other error, such as denied permission,
        // is a failure.
        if (errno == ENOENT) return R::Ok(std::nullopt);
        return R::Fail(std::string("cannot open: ") + std::strerror(errno));
    }
    Fd fd(raw);
    struct stat st
    {
    };
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return R::Fail("cannot read: not a regular file");
    std::string text;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return R::Fail(std::string("cannot read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        // Counts the bytes really read, so a file that grows meanwhile is caught too. With a limit
        // of 100000, blocks of 65536 and 34464 just fit, and one more byte fails.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes)
            return R::Fail("cannot read: the file is larger than " + std::to_string(maxBytes) + " bytes");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return R::Ok(std::move(text));
}

Failure SafeFile::Write(const std::string& path, std::string_view text)
{
    // mkstemp overwrites the six X characters in place, so tempPath holds the real name
    // afterwards.
    std::string tempPath = TemporaryPrefix(path) + "XXXXXX";
    // mkstemp creates the file exclusively (O_CREAT | O_EXCL) under a name no file has, so a
    // link planted anywhere near is never followed.
    const int raw = ::mkstemp(tempPath.data());
    if (raw < 0) return ErrnoText("cannot create a temporary file for", path, errno);
    Fd fd(raw);
    ::fcntl(raw, F_SETFD, FD_CLOEXEC);
    // mkstemp makes the file private; the result should have a data file's usual mode.
    ::fchmod(raw, 0644);
    return FinishReplace(fd, path, tempPath, text);
}

// tempPath must be on the same file system as path, because rename cannot cross between two.
Failure SafeFile::Replace(const std::string& path, const std::string& tempPath, std::string_view text)
{
    // Whatever is at the temporary name goes first: a file left by a crash, or a link, which
    // this removes without touching what it points to.
    if (::unlink(tempPath.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
        return ErrnoText("cannot remove the old", tempPath, errno);
    // O_EXCL refuses anything still at the name, including a folder, whose EISDIR or EPERM the
    // check above lets through.
    const int raw = OpenRetry(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (raw < 0) return OpenFailure("cannot create", tempPath, errno);
    Fd fd(raw);
    return FinishReplace(fd, path, tempPath, text);
}

Failure SafeFile::AppendLine(const std::string& path, std::string_view line)
{
    // Opened for reading as well, because the last byte is read back below. O_APPEND puts every
    // write at the current end.
    auto opened = OpenPlainFile(path, O_RDWR | O_CREAT | O_APPEND);
    if (!opened) return opened.Error();
    Fd fd(*opened);
    std::string data;
    // Room for the closing newline and a possible leading one.
    data.reserve(line.size() + 2);
    struct stat st
    {
    };
    if (::fstat(fd.Get(), &st) == 0 && st.st_size > 0)
    {
        char last = '\n';
        // If the file ends in abc without a newline, appending def gives abc and def on separate
        // lines. A line cut short by a crash therefore does not run into the next.
        if (::pread(fd.Get(), &last, 1, st.st_size - 1) == 1 && last != '\n') data.push_back('\n');
    }
    data.append(line);
    data.push_back('\n');
    if (!WriteAll(fd.Get(), data.data(), data.size()) || ::fdatasync(fd.Get()) != 0)
        return ErrnoText("cannot append to", path, errno);
    if (fd.Close() != 0) return ErrnoText("cannot close", path, errno);
    AfterWrite(path);
    return std::nullopt;
}

// Empties the file in place, with no temporary copy, so the old content is gone once this
// succeeds. The caller must fclose the stream, and the after-write hook is not called.
Result<std::FILE*> SafeFile::OpenForWriting(const std::string& path)
{
    auto opened = OpenPlainFile(path, O_WRONLY | O_CREAT);
    if (!opened) return Result<std::FILE*>::Fail(opened.Error());
    // Emptied only now instead of with O_TRUNC in the open, so the plain-file check comes before
    // any content is lost.
    if (::ftruncate(*opened, 0) != 0)
    {
        const int err = errno;
        ::close(*opened);
        return Result<std::FILE*>::Fail(ErrnoText("cannot empty", path, err));
    }
    std::FILE* file = ::fdopen(*opened, "wb");
    // On success the stream owns the descriptor; on failure it is still ours to close.
    if (file == nullptr)
    {
        const int err = errno;
        ::close(*opened);
        return Result<std::FILE*>::Fail(ErrnoText("cannot open", path, err));
    }
    return Result<std::FILE*>::Ok(file);
}

// Must not run while a Write to the same path is under way, because that Write's live temporary
// file matches as well.
void SafeFile::RemoveTemporaries(const std::string& path)
{
    // Earlier versions wrote through "<path>.tmp".
    const std::string legacy = path + ".tmp";
    struct stat st
    {
    };
    if (::lstat(legacy.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(legacy.c_str());
    const std::filesystem::path prefix(TemporaryPrefix(path));
    const std::string start = prefix.filename().string();
    std::error_code ec;
    // The error-code overloads do not throw for a missing or unreadable folder; the walk just
    // ends.
    for (std::filesystem::directory_iterator
             it(prefix.parent_path().empty() ? "." : prefix.parent_path(), ec),
         end;
         !ec && it != end; it.increment(ec))
    {
        // For save.json the prefix .save.json.tmp- has 15 characters, so only names of exactly 21
        // starting with it match.
        const std::string name = it->path().filename().string();
        // mkstemp's six characters follow the prefix.
        if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
        std::error_code kind;
        const auto status = it->symlink_status(kind);
        // Folders and entries whose type cannot be read are left alone. A link is judged as
        // itself, so unlinking removes the link and not its target.
        if (kind || std::filesystem::is_directory(status)) continue;
        ::unlink(it->path().c_str());
    }
}

Failure SafeFile::RenameNoReplace(const std::string& path, const std::string& newPath)
{
    // A hard link fails when newPath exists, so an earlier file there is never replaced.
    if (::link(path.c_str(), newPath.c_str()) == 0)
    {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    // An existing target is final. Other link errors fall through, so if the source is missing,
    // the rename below reports it.
    if (errno == EEXIST) return ErrnoText("cannot rename " + path + " to", newPath, EEXIST);
    // File systems without hard links: check, then rename.
    if (Exists(newPath)) return ErrnoText("cannot rename " + path + " to", newPath, EEXIST);
    if (::rename(path.c_str(), newPath.c_str()) != 0)
        return ErrnoText("cannot rename " + path + " to", newPath, errno);
    return std::nullopt;
}

#else // _WIN32: no fsync of folders; std::filesystem::rename replaces the target.

Result<std::optional<std::string>> SafeFile::ReadIfExists(const std::string& path, std::size_t maxBytes)
{
    using R = Result<std::optional<std::string>>;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        // The stream gives no reason for a failed open, so a separate look tells a missing file
        // from an unreadable one.
        if (!Exists(path)) return R::Ok(std::nullopt);
        return R::Fail("cannot open");
    }
    std::string text;
    char buffer[65536];
    // The last, short block makes read fail while gcount is still positive. 70000 bytes arrive as
    // 65536 and then 4464, and the next pass reads 0 and ends.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        if (text.size() + static_cast<std::size_t>(in.gcount()) > maxBytes)
            return R::Fail("cannot read: the file is too large");
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return R::Ok(std::move(text));
}

Failure SafeFile::Write(const std::string& path, std::string_view text)
{
    // The temporary name is fixed here, and Replace truncates whatever an earlier run left under
    // it.
    return Replace(path, path + ".tmp", text);
}

Result<std::FILE*> SafeFile::OpenForWriting(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return Result<std::FILE*>::Fail("cannot open " + path);
    return Result<std::FILE*>::Ok(file);
}

void SafeFile::RemoveTemporaries(const std::string&) {}

Failure SafeFile::Replace(const std::string& path, const std::string& tempPath, std::string_view text)
{
    {
        // The inner scope closes the stream before the rename, since Windows can refuse to rename
        // a file that is still open.
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered bytes out before the test, so a full disk shows up here and the target
        // is not replaced.
        out.flush();
        if (!out) return "cannot write " + tempPath;
    }
    std::error_code ec;
    std::filesystem::rename(tempPath, path, ec);
    if (ec) return "cannot rename " + tempPath + " to " + path + ": " + ec.message();
    AfterWrite(path);
    return std::nullopt;
}

Failure SafeFile::AppendLine(const std::string& path, std::string_view line)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
    // An error first met in the stream's destructor would go unnoticed, so the data is flushed
    // before the test.
    out.flush();
    if (!out) return "cannot append to " + path;
    AfterWrite(path);
    return std::nullopt;
}

Failure SafeFile::RenameNoReplace(const std::string& path, const std::string& newPath)
{
    // std::filesystem::rename replaces an existing target, so this check has to come first.
    if (Exists(newPath)) return "cannot rename " + path + " to " + newPath + ": file exists";
    std::error_code ec;
    std::filesystem::rename(path, newPath, ec);
    if (ec) return "cannot rename " + path + " to " + newPath + ": " + ec.message();
    return std::nullopt;
}

#endif

} // namespace Base
