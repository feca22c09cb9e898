/*
 * Keeps a key-value map in memory and moves it to and from JSON text. The constructor calls Load,
 * which reads the file, hands the text to Parse and decides what becomes of a file that fails.
 * Later changes go through Set, DeleteKey and DeleteAll, which mark the map dirty, raise _version
 * and then call the listener. Save writes the text from Serialize; a failed attempt records its
 * version in _failedVersion, which NeedsSave compares.
 */
#include "engine/storage/Preferences.h"

#include "base/SafeFile.h"
#include "engine/log/Log.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace engine
{

Preferences::Preferences(std::filesystem::path file, bool mayWrite)
    : _file(std::move(file)), _readOnly(!mayWrite)
{
    if (!_file.empty()) Load();
}

namespace
{

// Preferences are one flat object; a value that is an array or an object is skipped anyway, so
// anything nested deeper than this is damage. Checked before the tree is built: a megabyte of
// "[" would otherwise become a million nested arrays.
constexpr int MaxNesting = 16;

// Counts open brackets in one pass without recursion: with a limit of 16, the seventeenth bracket
// open at once ends the scan. Whether brackets match is left to the parser.
bool NestedWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string early, which would make brackets in the text count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit) return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// The name a damaged file is kept under, numbered as the level store numbers its damaged
// copies: "prefs.unreadable.json", then "prefs.unreadable-2.json" and so on; none when all
// are taken.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file)
{
    constexpr int MaxCopies = 1000;
    for (int i = 1; i <= MaxCopies; ++i)
    {
        std::filesystem::path candidate = file.parent_path() / file.stem();
        candidate +=
            ".unreadable" + (i == 1 ? std::string() : "-" + std::to_string(i)) + file.extension().string();
        if (!Base::SafeFile::Exists(candidate.string())) return candidate;
    }
    return std::nullopt;
}

} // namespace

void Preferences::Load()
{
    if (!_readOnly) Base::SafeFile::RemoveTemporaries(_file.string());
    auto read = Base::SafeFile::ReadIfExists(_file.string(), MaxFileBytes);
    if (!read)
    {
        // Not damage: the file may hold the player's settings, which a later start can read.
        _keepFile = true;
        Log::Warning("Preferences not read (" + read.Error() + "): " + _file.string() +
                     " is left as it is; the game starts without them and does not save them");
        return;
    }
    // The outer result tells whether reading worked, the inner optional whether there was a file.
    // With no file _keepFile stays false, so a later save may create one.
    if (!*read) return;
    auto values = Parse(**read, _file.string());
    // A read-only start must not rename the file. _keepFile need not be set, as Save already stops
    // at _readOnly.
    if (!values && _readOnly)
    {
        Log::Warning("Preferences file " + _file.string() + " is damaged; starting without preferences");
        return;
    }
    if (!values)
    {
        const auto aside = FreeAsideName(_file);
        // When every numbered name is taken, a failure is made here, so both cases share the
        // branch below and aside is dereferenced only when it holds a path.
        const auto failure = aside ? Base::SafeFile::RenameNoReplace(_file.string(), aside->string())
                                   : Base::Failure("no free name to keep it under");
        if (failure)
        {
            _keepFile = true;
            Log::Warning("Preferences file " + _file.string() + " is damaged and cannot be set aside (" +
                         *failure +
                         "); it is left as it is, the game starts without preferences and does "
                         "not save them");
            return;
        }
        // _keepFile stays false, so a later Save can write a new file under the old name.
        Log::Warning("Preferences file " + _file.string() + " is damaged; set aside as " + aside->string() +
                     ", starting without preferences");
        return;
    }
    // Loaded values bypass Set, so nothing becomes dirty.
    _values = std::move(*values);
}

// The JSON type carries the variant's type: 5 comes back from Parse as an integer, "5" as text.
std::string Preferences::Serialize(const std::map<std::string, Value, std::less<>>& values)
{
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values)
    {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    return j.dump(1) + "\n";
}

// An empty object gives an empty map, which is a success; none means the whole text was refused,
// and Load treats that as damage. Skipped entries do not fail the call, but the next save that
// writes the file leaves them out.
std::optional<std::map<std::string, Preferences::Value, std::less<>>>
Preferences::Parse(std::string_view text, std::string_view file)
{
    if (!NestedWithin(text, MaxNesting))
    {
        Log::Warning("Preferences " + (file.empty() ? std::string("text") : "file " + std::string(file)) +
                     " is nested more than " + std::to_string(MaxNesting) + " levels deep; it is not read");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, Value, std::less<>> values;
    // Values the game cannot use are skipped and counted: a damaged file of a hundred thousand
    // of them makes one warning, not one a value.
    std::size_t ignored = 0;
    std::string firstIgnored;
    for (const auto& [key, value] : j.items())
    {
        if (key.size() <= MaxKeyBytes)
        {
            if (value.is_number_integer())
            {
                const auto v = value.get<std::int64_t>();
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max())
                {
                    values.emplace(key, static_cast<std::int32_t>(v));
                    continue;
                }
            }
            else if (value.is_string() && value.get_ref<const std::string&>().size() <= MaxStringBytes)
            {
                values.emplace(key, value.get<std::string>());
                continue;
            }
        }
        // Reached by whatever did not hit a continue above, such as a key that is too long, a
        // fraction, a boolean, null or 2147483648.
        if (ignored++ == 0) firstIgnored = key.substr(0, 64) + (key.size() > 64 ? "..." : "");
    }
    if (ignored > 0)
    {
        Log::Warning("Preferences " + (file.empty() ? std::string("text") : "file " + std::string(file)) +
                     ": " + std::to_string(ignored) + (ignored == 1 ? " value" : " values") +
                     " ignored (first: \"" + firstIgnored +
                     "\"); a value must be an int32 or a text of at most " + std::to_string(MaxStringBytes) +
                     " bytes, under a key of at most " + std::to_string(MaxKeyBytes) + " bytes");
    }
    return values;
}

bool Preferences::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const
{
    const auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    // get_if gives null for the other type and nothing is converted: a stored "5" yields the
    // fallback.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool Preferences::Set(std::string_view key, Value value)
{
    if (key.size() > MaxKeyBytes)
    {
        Log::Warning("Preference key too long, not stored: " + std::string(key.substr(0, 64)) + "...");
        return false;
    }
    const auto it = _values.find(key);
    // The comparison covers the type too, so integer 1 and text "1" differ. An equal value needs
    // no save, so _dirty and _version stay put, but the listener is still called.
    if (it != _values.end() && it->second == value)
    {
        if (_onChange) _onChange(key, value);
        return true;
    }
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
    _dirty = true;
    ++_version;
    if (_onChange) _onChange(key, value);
    return true;
}

void Preferences::SetInt(std::string_view key, std::int32_t value)
{
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    // Parse applies the same limit when loading. A refused text leaves the value already under the
    // key in place.
    if (value.size() > MaxStringBytes)
    {
        Log::Warning("Preference \"" + std::string(key) + "\" not stored: the text is longer than " +
                     std::to_string(MaxStringBytes) + " bytes");
        return;
    }
    Set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key)
{
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
    ++_version;
    if (_onChange) _onChange(key, std::nullopt);
}

void Preferences::DeleteAll()
{
    if (_values.empty()) return;
    // The old map keeps the keys alive for the calls below, and a listener that sets a value
    // changes _values, not the map being walked. The clear is needed because a moved-from map has
    // no guaranteed content.
    const auto old = std::move(_values);
    _values.clear();
    _dirty = true;
    ++_version;
    if (_onChange)
        for (const auto& [key, value] : old)
            _onChange(key, std::nullopt);
}

bool Preferences::Save()
{
    // Without a file there is nothing to write, so memory-only preferences count as saved.
    if (_file.empty()) _dirty = false;
    if (!_dirty) return true;
    // Another game holds the folder; it was said once when the game started.
    if (_readOnly) return false;
    if (_keepFile)
    {
        // The file there could not be read or set aside; writing would destroy it.
        Log::Error("Preferences not saved: " + _file.string() + " is kept as it was found");
        _failedVersion = _version;
        return false;
    }
    if (const auto failure = Base::SafeFile::Write(_file.string(), Serialize(_values)))
    {
        Log::Error("Preferences not saved: " + *failure);
        // If version 5 fails, NeedsSave stays false until a change makes it 6. _dirty stays set,
        // so a direct call to Save still tries again.
        _failedVersion = _version;
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace engine
