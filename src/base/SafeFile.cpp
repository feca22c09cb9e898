/*
 * Reads, replaces, appends to and renames files, through POSIX calls or, on Windows, standard
 * streams. A POSIX replacement keeps a strict order: write the temporary file, sync it, close it,
 * rename it, then sync the folder; an error after the temporary file is opened and up to the
 * rename deletes it and leaves the target as it was. Successful replacements and appends end in
 * AfterWrite, which runs one process-wide hook guarded by a mutex. Renames and removals do not
 * call it.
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

std::mutex g_hookMutex;
std::function<void(const std::string&)> g_afterWrite;

void AfterWrite(const std::string& path)
{
    std::function<void(const std::string&)> hook;
    {
        // The hook is copied under the lock but called after its release, so a hook that writes a
        // file or calls SetAfterWrite does not deadlock.
        std::lock_guard lock(g_hookMutex);
        hook = g_afterWrite;
    }
    if (hook) hook(path);
}

std::string ErrnoText(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

#if !defined(_WIN32)

// Closes a descriptor on every path out of a function.
class Fd
{
public:
    explicit Fd(int fd) : _fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int Get() const { return _fd; }
    // The descriptor is forgotten even when close fails, so a later call or the destructor does
    // nothing and returns 0. Call this directly where the result matters, because the destructor
    // drops it.
    int Close()
    {
        int rc = 0;
        if (_fd >= 0)
        {
            rc = ::close(_fd);
            _fd = -1;
        }
        return rc;
    }

private:
    int _fd;
};

// write may take fewer bytes than asked, so the loop moves on by what was taken: if 4 of 10 bytes
// go out, the next call sends the remaining 6. After false, errno still holds the cause.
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

void SafeFile::SetAfterWrite(std::function<void(const std::string& path)> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_afterWrite = std::move(hook);
}

Failure SafeFile::Write(const std::string& path, std::string_view text)
{
    return Replace(path, path + ".tmp", text);
}

std::string SafeFile::FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool SafeFile::Exists(const std::string& path)
{
    // With the error_code overload a check that fails, as in a folder that cannot be searched,
    // gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

bool SafeFile::Remove(const std::string& path)
{
    // The error is ignored because the existence check below decides the result: a file that was
    // already absent counts as removed.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path), ec);
    return !Exists(path);
}

#if !defined(_WIN32)

SafeFile::ReadResult SafeFile::Read(const std::string& path, std::size_t maxBytes)
{
    ReadResult result;
    int raw;
    do
    {
        // Without O_NONBLOCK, opening a FIFO would wait for a writer before the file type could be
        // checked.
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0)
    {
        // Only ENOENT counts as missing; a file that exists but may not be opened leaves Missing
        // false.
        result.Missing = errno == ENOENT;
        result.Error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    Fd fd(raw);
    struct stat st
    {
    };
    // Checks the open descriptor rather than the path, so the file tested is the file read. A
    // folder also opens read-only and is turned away here.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        result.Error = "cannot read: not a regular file";
        return result;
    }
    std::string text;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            result.Error = std::string("cannot read: ") + std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        // Counts the bytes really read, since a file can grow after fstat. With a limit of 100000,
        // chunks of 65536 and 34464 bytes pass; one more byte is refused.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes)
        {
            result.Error = "cannot read: the file is larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Text is set only after the end of the file is reached, so a partial read never gets out. An
    // empty file gives an empty string, not an empty optional.
    result.Text = std::move(text);
    return result;
}

Failure SafeFile::Replace(const std::string& path, const std::string& tempPath, std::string_view text)
{
    int raw;
    do
    {
        // The renamed temporary file becomes the target, so the permissions come from it and not
        // from the file it replaces.
        raw = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) return ErrnoText("cannot create", tempPath, errno);
    Fd fd(raw);
    if (!WriteAll(fd.Get(), text.data(), text.size()))
    {
        // errno is saved first because close and unlink can overwrite it.
        const int err = errno;
        fd.Close();
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot write", tempPath, err);
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the target's
    // name on incomplete content.
    if (FsyncRetry(fd.Get()) != 0)
    {
        const int err = errno;
        fd.Close();
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot sync", tempPath, err);
    }
    // Some file systems report a delayed write error only at close, so this is checked while the
    // old file is still in place.
    if (fd.Close() != 0)
    {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot close", tempPath, err);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return ErrnoText("cannot rename " + tempPath + " to", path, err);
    }
    // Make the rename itself durable. Some file systems (and the browser's) cannot sync a
    // folder; the new content is in place either way, so that is not reported as a failure.
    const std::string folder = FolderOf(path);
    const int dirRaw = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dirRaw >= 0)
    {
        Fd dir(dirRaw);
        FsyncRetry(dir.Get());
    }
    AfterWrite(path);
    return std::nullopt;
}

Failure SafeFile::AppendLine(const std::string& path, std::string_view line)
{
    int raw;
    do
    {
        // Read access is needed for the pread of the last byte below; O_APPEND places the write at
        // the end of the file.
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) return ErrnoText("cannot open", path, errno);
    Fd fd(raw);
    std::string data;
    // Room for the two newlines that may surround the line.
    data.reserve(line.size() + 2);
    struct stat st
    {
    };
    if (::fstat(fd.Get(), &st) == 0 && st.st_size > 0)
    {
        // Starts as a newline so that a failed pread adds none. For a file ending in "x" and the
        // line "b", the bytes written are a newline, "b" and a newline.
        char last = '\n';
        if (::pread(fd.Get(), &last, 1, st.st_size - 1) == 1 && last != '\n') data.push_back('\n');
    }
    data.append(line);
    data.push_back('\n');
    // The || stops at the first failing call, so errno belongs to that call.
    if (!WriteAll(fd.Get(), data.data(), data.size()) || ::fdatasync(fd.Get()) != 0)
        return ErrnoText("cannot append to", path, errno);
    if (fd.Close() != 0) return ErrnoText("cannot close", path, errno);
    AfterWrite(path);
    return std::nullopt;
}

Failure SafeFile::RenameNoReplace(const std::string& path, const std::string& newPath)
{
    // A hard link fails when newPath exists, so an earlier file there is never replaced.
    if (::link(path.c_str(), newPath.c_str()) == 0)
    {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    // Other link errors fall through to the rename, which also reports a missing source file.
    if (errno == EEXIST) return ErrnoText("cannot rename " + path + " to", newPath, EEXIST);
    // File systems without hard links: check, then rename.
    if (Exists(newPath)) return ErrnoText("cannot rename " + path + " to", newPath, EEXIST);
    if (::rename(path.c_str(), newPath.c_str()) != 0)
        return ErrnoText("cannot rename " + path + " to", newPath, errno);
    return std::nullopt;
}

#else // _WIN32: no fsync of folders; std::filesystem::rename replaces the target.

SafeFile::ReadResult SafeFile::Read(const std::string& path, std::size_t maxBytes)
{
    ReadResult result;
    // Binary mode keeps the bytes as they are; text mode would translate line endings.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        // The stream does not say why it failed to open, so existence is checked separately.
        result.Missing = !Exists(path);
        result.Error = "cannot open";
        return result;
    }
    std::string text;
    char buffer[65536];
    // The last, short chunk makes read fail but still sets gcount. A file of 70000 bytes gives
    // 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        if (text.size() + static_cast<std::size_t>(in.gcount()) > maxBytes)
        {
            result.Error = "cannot read: the file is too large";
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    result.Text = std::move(text);
    return result;
}

Failure SafeFile::Replace(const std::string& path, const std::string& tempPath, std::string_view text)
{
    {
        // The enclosing block closes the stream before the rename, as Windows normally refuses to
        // rename an open file.
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // Stream errors stick, so this one test covers the open, the write and the flush.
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
    out.flush();
    if (!out) return "cannot append to " + path;
    AfterWrite(path);
    return std::nullopt;
}

Failure SafeFile::RenameNoReplace(const std::string& path, const std::string& newPath)
{
    if (Exists(newPath)) return "cannot rename " + path + " to " + newPath + ": file exists";
    std::error_code ec;
    std::filesystem::rename(path, newPath, ec);
    if (ec) return "cannot rename " + path + " to " + newPath + ": " + ec.message();
    return std::nullopt;
}

#endif

} // namespace Base
