#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string_view>

namespace platform::web
{

namespace
{

// Without IndexedDB (storage turned off, some private windows, a sandboxed frame) the folder
// stays in memory: the game runs, and says in the console that nothing will be kept.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_idbfs_mount, (const char* path), {
    var folder = UTF8ToString(path);
    var fail = function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _quorlet_web_storage_loaded(0, buffer);
        _free(buffer);
    };
    try {
        FS.mkdirTree(folder);
    } catch (e) {
    }
    var available = false;
    try {
        available = typeof indexedDB === 'object' && indexedDB !== null;
    } catch (e) {
    }
    if (!available) {
        fail('this browser keeps no saved data (IndexedDB is not available)');
        return;
    }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        fail('could not mount ' + folder + ': ' + e);
        return;
    }
    try {
        FS.syncfs(true, function(error) {
            if (error) fail('could not load the saved data: ' + error);
            else _quorlet_web_storage_loaded(1, 0);
        });
    } catch (e) {
        fail('could not load the saved data: ' + e);
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_idbfs_sync, (), {
    FS.syncfs(false, function(error) {
        if (error) console.error('Quorlet: saving to the browser storage failed:', error);
        _quorlet_web_storage_synced(error ? 0 : 1);
    });
});
// clang-format on

// FNV-1a over the names, sizes and modification times of everything in the folder.
void Mix(std::uint64_t& hash, std::string_view bytes)
{
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
}

void MixValue(std::uint64_t& hash, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
    {
        hash ^= (value >> (i * 8)) & 0xffU;
        hash *= 1099511628211ULL;
    }
}

void Walk(const std::string& dir, int depth, int& budget, std::uint64_t& hash)
{
    if (depth > WebStorage::MaxDepth || budget <= 0)
    {
        return;
    }
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr)
    {
        return;
    }
    while (dirent* entry = readdir(handle))
    {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
        {
            continue;
        }
        if (--budget <= 0)
        {
            break;
        }
        std::string path = dir + "/" + std::string(name);
        struct stat info
        {
        };
        if (stat(path.c_str(), &info) != 0)
        {
            continue;
        }
        // A file replaced by renaming a fresh copy over it has a new inode, even when its size
        // and (whole-second) modification time are unchanged.
        Mix(hash, path);
        MixValue(hash, static_cast<std::uint64_t>(info.st_ino));
        MixValue(hash, static_cast<std::uint64_t>(info.st_size));
        MixValue(hash, static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ULL +
                           static_cast<std::uint64_t>(info.st_mtim.tv_nsec));
        if (S_ISDIR(info.st_mode))
        {
            Walk(path, depth + 1, budget, hash);
        }
    }
    closedir(handle);
}

} // namespace

WebStorage& WebStorage::Instance()
{
    static WebStorage storage;
    return storage;
}

void WebStorage::Mount(const std::string& path)
{
    if (_state != State::Idle)
    {
        return;
    }
    _path = path;
    _state = State::Loading;
    quorlet_idbfs_mount(_path.c_str());
}

void WebStorage::OnLoaded(bool ok, const char* message)
{
    if (ok)
    {
        _state = State::Ready;
    }
    else
    {
        _state = State::Failed;
        _error = message != nullptr ? message : "could not load the saved data";
        std::fprintf(stderr, "Quorlet: %s; progress will last only until the page is closed\n",
                     _error.c_str());
    }
    _lastFingerprint = Fingerprint();
}

std::uint64_t WebStorage::Fingerprint() const
{
    std::uint64_t hash = 14695981039346656037ULL;
    int budget = MaxEntries;
    Walk(_path, 0, budget, hash);
    return hash;
}

void WebStorage::AfterFrame()
{
    if (_state != State::Ready)
    {
        return;
    }
    if (Syncing() || emscripten_get_now() < _retryAtMs)
    {
        return;
    }
    std::uint64_t fingerprint = Fingerprint();
    if (fingerprint != _lastFingerprint)
    {
        StartSync(fingerprint);
    }
}

void WebStorage::RequestSync()
{
    if (_state != State::Ready)
    {
        return;
    }
    if (Syncing())
    {
        // The running copy may have read the folder before this write: copy again after it.
        _pending = true;
        return;
    }
    StartSync(Fingerprint());
}

void WebStorage::StartSync(std::uint64_t fingerprint)
{
    _pending = false;
    _lastFingerprint = fingerprint;
    ++_started;
    quorlet_idbfs_sync();
}

void WebStorage::OnSynced(bool ok)
{
    ++_finished;
    if (ok)
    {
        // Written while this copy ran: copy again at once, so that "no copy running" always
        // means everything written so far is in the browser's storage.
        if (_pending)
        {
            RequestSync();
        }
        else if (std::uint64_t fingerprint = Fingerprint(); fingerprint != _lastFingerprint)
        {
            StartSync(fingerprint);
        }
    }
    else
    {
        ++_errors;
        // Copy again a little later, not on every frame while the storage refuses.
        _lastFingerprint = 0;
        _retryAtMs = emscripten_get_now() + RetryDelayMs;
    }
}

} // namespace platform::web

extern "C"
{

    EMSCRIPTEN_KEEPALIVE void quorlet_web_storage_loaded(int ok, const char* message)
    {
        platform::web::WebStorage::Instance().OnLoaded(ok != 0, message);
    }

    EMSCRIPTEN_KEEPALIVE void quorlet_web_storage_synced(int ok)
    {
        platform::web::WebStorage::Instance().OnSynced(ok != 0);
    }
}
