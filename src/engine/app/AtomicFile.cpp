/*
 * Writes, appends to and reads whole files, reporting failures as text in the caller's error
 * string. Write replaces a file through a temporary one, while AppendLine adds to the file in
 * place. Both finish by calling one process-wide hook, and only after success. Read refuses
 * anything above the caller's size limit before allocating memory for it.
 */
#include "engine/app/AtomicFile.h"

#include "core/game/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#if defined(_WIN32)
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine
{

namespace
{

// Guards g_afterWrite, which can be set on one thread while another finishes a write.
std::mutex g_hookMutex;
std::function<void(const std::filesystem::path&)> g_afterWrite;

std::string Describe(const std::filesystem::path& file, const char* what)
{
    // Reads errno, so it must run before another call can change it.
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

#if !defined(_WIN32)
bool WriteAll(int fd, std::string_view data)
{
    // One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with
    // the other 6.
    while (!data.empty())
    {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0)
        {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
#endif

} // namespace

void AtomicFile::SetAfterWrite(std::function<void(const std::filesystem::path&)> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_afterWrite = std::move(hook);
}

void AtomicFile::AfterWrite(const std::filesystem::path& file)
{
    std::function<void(const std::filesystem::path&)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        // Copied under the lock and called outside it, so a hook may itself call SetAfterWrite
        // without deadlock.
        hook = g_afterWrite;
    }
    if (hook)
        hook(file);
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view content, std::string& error)
{
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (auto failure = Core::Game::SafeFile::Replace(file.string(), temp.string(), std::string(content)))
    {
        error = std::move(*failure);
        return false;
    }
    AfterWrite(file);
    return true;
}

bool AtomicFile::AppendLine(const std::filesystem::path& file, std::string_view line, std::string& error)
{
    std::string data;
    data.reserve(line.size() + 2);
#if defined(_WIN32)
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out)
    {
        error = "cannot append to " + file.string();
        return false;
    }
#else
    // Read access is needed for the pread below; O_APPEND puts each write at the current end of
    // the file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = Describe(file, "cannot open");
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
    {
        // A file whose last line was cut short gets a newline first, so the new line does not join
        // the broken one. If the byte cannot be read, none is added.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            data.push_back('\n');
    }
    data.append(line);
    data.push_back('\n');
    const bool ok = WriteAll(fd, data) && ::fdatasync(fd) == 0;
    // The message is built before close, which could overwrite errno.
    if (!ok)
        error = Describe(file, "cannot append to");
    ::close(fd);
    if (!ok)
        return false;
#endif
    AfterWrite(file);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& error)
{
    // Clearing it lets the caller tell an absent file, which returns nothing and no error, from
    // the failures below.
    error.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    if (!std::filesystem::is_regular_file(file, ec))
    {
        error = file.string() + " is not a file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
    {
        error = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > maxBytes)
    {
        error = file.string() + " is too large (" + std::to_string(size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Keeps only what was read: if a 100-byte file shrank to 60 meanwhile, the 40 padding zeros
    // are dropped.
    content.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew while we read it is still bounded by what we allocated.
    return content;
}

} // namespace engine
