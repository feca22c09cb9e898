#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine
{

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

// The browser runs one game per page; a desktop build without POSIX locks runs unlocked.
DataFolderLock::DataFolderLock(const std::filesystem::path&)
{
#if defined(_WIN32)
    _state = State::Unlocked;
    _problem = "folder locks are not supported on this system";
#endif
}

DataFolderLock::~DataFolderLock() = default;

#else

namespace
{

int OpenLockFile(const std::string& path, int flags)
{
    int fd;
    do
    {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    const std::string path = (folder / FileName).string();
    int fd = OpenLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0 && errno == ELOOP)
    {
        // A link planted in the lock file's place: the link goes (what it points to stays as
        // it is) and the lock file is made anew, exclusively. No game ever holds a link, so
        // removing it frees nothing that another game holds.
        ::unlink(path.c_str());
        fd = OpenLockFile(path, O_RDWR | O_CREAT | O_EXCL);
    }
    // A read-only folder whose lock file is already there can still be locked.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = OpenLockFile(path, O_RDONLY);
    if (fd < 0)
    {
        _state = State::Unlocked;
        _problem = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        _state = State::Unlocked;
        _problem = path + " is not a plain file";
        return;
    }
    int rc;
    do
    {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
    {
        _fd = fd;
        _state = State::Held;
        return;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
    {
        _state = State::InUse;
        return;
    }
    _state = State::Unlocked;
    _problem = "cannot lock " + path + ": " + std::strerror(err);
}

DataFolderLock::~DataFolderLock()
{
    // Closing the file frees the lock; the file stays for the next game.
    if (_fd >= 0) ::close(_fd);
}

#endif

} // namespace engine
