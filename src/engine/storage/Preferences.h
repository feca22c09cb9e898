#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine
{

// The player's stored preferences: integers and strings by key, kept in one small JSON file in
// the persistent data folder ("prefs.json").
//
// Reads and writes act on memory; Save writes the file at once, atomically (Base::SafeFile), and the
// runtime also saves at the end of any frame in which something changed and when the game
// stops, so nothing set is lost to a crash a frame later. A file that is not preferences is set
// aside under a numbered name ("prefs.unreadable.json", "prefs.unreadable-2.json", ...) with a
// warning, and the game starts with none. A file that cannot be read, or that is damaged but
// cannot be set aside, is left as it is and never written over: the game runs with preferences
// in memory only, and Save says so. A game that shares its data folder with another one that
// holds it (engine::DataFolderLock) reads the file and never writes it.
class Preferences
{
public:
    using Value = std::variant<std::int32_t, std::string>;
    // Told of every change: the key and the new value, or none when the key was deleted.
    using ChangeListener = std::function<void(std::string_view key, const std::optional<Value>& value)>;

    static constexpr std::string_view FileName = "prefs.json";
    // Files above this are not read (a preferences file is a few hundred bytes).
    static constexpr std::size_t MaxFileBytes = 1u << 20;
    // Longer keys or string values are refused with a warning.
    static constexpr std::size_t MaxKeyBytes = 256;
    static constexpr std::size_t MaxStringBytes = 64u * 1024u;

    // Loads `file` if it exists. An empty path keeps everything in memory (tests). With
    // `mayWrite` false the file is read but never written, moved or cleaned up.
    explicit Preferences(std::filesystem::path file, bool mayWrite = true);

    bool HasKey(std::string_view key) const;
    // The stored integer, or `fallback` when the key is missing or holds a string.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    // The stored string, or `fallback` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now if anything changed since the last save. False (with a logged error)
    // when the file cannot be written; the values stay in memory and the next Save tries again.
    // False without a word when the file may not be written at all (ReadOnly).
    bool Save();
    bool Dirty() const { return _dirty; }
    // Dirty, and changed since the last save that failed: the runtime's end-of-frame save asks
    // this, so an unwritable folder costs one error per change rather than one per frame. Never
    // true for a read-only file.
    bool NeedsSave() const { return _dirty && !_readOnly && _version != _failedVersion; }
    // The file is read but never written: another game holds the data folder.
    bool ReadOnly() const { return _readOnly; }

    const std::filesystem::path& File() const { return _file; }
    void SetChangeListener(ChangeListener listener) { _onChange = std::move(listener); }

    // The file's content for `values` and back; Parse returns none for anything that is not a
    // JSON object of integers and strings (entries the game cannot use are skipped and counted in
    // one warning that names `file`).
    static std::string Serialize(const std::map<std::string, Value, std::less<>>& values);
    static std::optional<std::map<std::string, Value, std::less<>>> Parse(std::string_view text,
                                                                          std::string_view file = {});

private:
    void Load();
    bool Set(std::string_view key, Value value);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    bool _keepFile = false; // the file found could not be read or set aside: never write over it
    bool _readOnly = false; // another game holds the folder
    std::uint64_t _version = 0;
    std::uint64_t _failedVersion = ~std::uint64_t{0};
    ChangeListener _onChange;
};

} // namespace engine
