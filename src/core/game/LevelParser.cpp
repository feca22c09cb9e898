/*
 * Turns YAML text into a LevelPack and back, and saves packs without holding up the caller.
 * Reading has two steps: PackReader checks the YAML shape and fills the Ser structs, then ToLevel
 * and ToLevelPack check what a level needs and build the game's objects. Writing goes the other
 * way, from Ser structs through the Emit functions to text that SafeFile puts in place. Background
 * saves share one Writer and one settings object; Configure drains the writer before it changes
 * the settings. Failures come back as error texts or go to the host as warnings.
 */
#include "core/game/LevelParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "base/SafeFile.h"
#include "core/data/DirectionExtensions.h"
#include "core/data/RealText.h"
#include "core/game/ILevelsHost.h"

namespace Core::Game
{

using Base::SafeFile;
using Data::Direction;
using Data::DirectionExtensions;
using Data::Point;
using Data::PointDir;

namespace
{

// ---- Reading ------------------------------------------------------------------------------------

// A reason the text is not a level pack, with the line (from 1) it was found on. Thrown inside
// the reader only; ParseLevelPackSer turns it into an error text.
struct FormatError
{
    int Line;
    std::string What;
};

int LineOf(const YAML::Node& node)
{
    const YAML::Mark mark = node.Mark();
    return mark.line >= 0 ? mark.line + 1 : 1;
}

std::string LineText(int line, const std::string& what)
{
    return "line " + std::to_string(line > 0 ? line : 1) + ": " + what;
}

// A short, printable quote of a value from the file for an error message, so that a message
// never carries control characters from the file to a terminal.
std::string Quote(const std::string& text)
{
    constexpr std::size_t MaxQuote = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < MaxQuote; ++i)
    {
        // The comparison needs the unsigned value: where char is signed, bytes from 0x80 up are
        // negative and would pass as below 0x20, turning accented letters into question marks.
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > MaxQuote) out += "...";
    return out + "'";
}

// Accepts a decimal integer only if the whole text is used up: spaces, 0x10, 1.5 and an empty text
// give nothing, as does a number outside the 64-bit range.
std::optional<std::int64_t> ParseInteger(const std::string& text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // For 12abc from_chars gives 12 and stops at the a, so the end test refuses it;
    // 9223372036854775808, one above the largest value, sets ec instead.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const std::string& text)
{
    if (text == ".inf" || text == ".Inf" || text == ".INF" || text == "+.inf" || text == "+.Inf" ||
        text == "+.INF")
        return std::numeric_limits<double>::infinity();
    if (text == "-.inf" || text == "-.Inf" || text == "-.INF")
        return -std::numeric_limits<double>::infinity();
    if (text == ".nan" || text == ".NaN" || text == ".NAN") return std::numeric_limits<double>::quiet_NaN();
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Only decimal notation: "inf" and "nan" spelled out are not numbers in a level file.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) ||
                            digits.front() == '.' || digits.front() == '-'))
        return std::nullopt;
    return Data::ParseRealText(digits);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF). Texts must be: the writer cannot carry other bytes through a YAML text.
bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        std::uint32_t value;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // 0xc0 and 0xc1 are left out because they could only begin an overlong two-byte form, so
        // the two-byte case needs no range check further down.
        if (c >= 0xc2 && c <= 0xdf)
        {
            extra = 1;
            value = c & 0x1fu;
        }
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            value = c & 0x0fu;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            value = c & 0x07u;
        }
        else
            return false;
        // The last continuation byte sits at i + extra and must lie inside the text: a three-byte
        // form at 0 in a text of 3 bytes needs index 2, which passes.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0u) != 0x80u) return false;
            // Each continuation byte adds six bits: 0xc3 0xa9 starts with value 3 and ends with 3
            // * 64 + 0x29 = 0xe9.
            value = (value << 6) | (next & 0x3fu);
        }
        if ((extra == 2 && (value < 0x800 || (value >= 0xd800 && value <= 0xdfff))) ||
            (extra == 3 && (value < 0x10000 || value > 0x10ffff)))
            return false;
        i += extra + 1;
    }
    return true;
}

// Walks the YAML tree and fills a LevelPackSer, throwing FormatError at the first thing of the
// wrong shape. It checks types and number ranges; whether a level has nodes and arcs is left to
// ToLevel. The value count runs on from call to call, so one reader serves one pack.
class PackReader
{
public:
    // Unknown keys are skipped without an error, and an absent key leaves its field at the initial
    // value. Should Entries yield a key twice, the later value wins.
    LevelParser::LevelPackSer ReadPack(const YAML::Node& root)
    {
        if (!root.IsDefined() || root.IsNull())
            throw FormatError{LineOf(root), "the file holds no level pack"};
        if (!root.IsMap())
            throw FormatError{LineOf(root),
                              "not a level pack: expected a mapping with keys such as 'levels'"};

        LevelParser::LevelPackSer pack;
        for (const auto& [key, value] : Entries(root))
        {
            if (key == "info")
                pack.Info = ReadInfo(value);
            else if (key == "currentLevel")
                pack.CurrentLevel = ReadInt32(value, key);
            else if (key == "levels")
                pack.Levels = ReadLevels(value);
            else if (key == "adCount")
                pack.AdCount = ReadInt32(value, key);
            else if (key == "lockMaxLevel")
                pack.LockMaxLevel = ReadInt32(value, key);
        }
        return pack;
    }

private:
    // Running total for the whole pack. It counts visits, not distinct nodes: a YAML alias used
    // ten times is walked and counted ten times, so a short text that expands through aliases
    // still meets the limit.
    std::size_t _values = 0;

    void Count(const YAML::Node& node)
    {
        if (++_values > LevelParser::MaxValues)
            throw FormatError{LineOf(node), "the pack holds more than " +
                                                std::to_string(LevelParser::MaxValues) + " values"};
    }

    // The entries of a mapping whose keys are plain texts and whose values are not null; null
    // values ("key:" or "key: ~") read as if the key were absent. Other keys are ignored.
    std::vector<std::pair<std::string, YAML::Node>> Entries(const YAML::Node& map)
    {
        std::vector<std::pair<std::string, YAML::Node>> entries;
        for (auto it = map.begin(); it != map.end(); ++it)
        {
            Count(it->first);
            if (!it->first.IsScalar() || !it->second.IsDefined() || it->second.IsNull()) continue;
            entries.emplace_back(it->first.Scalar(), it->second);
        }
        return entries;
    }

    static const std::string& Scalar(const YAML::Node& node, const std::string& key, const char* expected)
    {
        if (!node.IsScalar()) throw FormatError{LineOf(node), key + ": expected " + expected};
        return node.Scalar();
    }

    std::int64_t ReadInt64(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "an integer");
        const auto value = ParseInteger(text);
        if (!value)
            throw FormatError{LineOf(node), key + ": expected a 64-bit integer, found " + Quote(text)};
        return *value;
    }

    // Parses as 64 bits first, so that 2147483648 is refused by the range test instead of being
    // cut down by the cast.
    std::int32_t ReadInt32(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "an integer");
        const auto value = ParseInteger(text);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            throw FormatError{LineOf(node), key + ": expected a 32-bit integer, found " + Quote(text)};
        return static_cast<std::int32_t>(*value);
    }

    double ReadReal(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a number");
        const auto value = ParseReal(text);
        if (!value) throw FormatError{LineOf(node), key + ": expected a number, found " + Quote(text)};
        return *value;
    }

    std::string ReadText(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a text");
        if (!IsUtf8(text)) throw FormatError{LineOf(node), key + ": the text is not valid UTF-8"};
        return text;
    }

    Direction ReadDirection(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        const std::string& text = Scalar(node, key, "a direction");
        const auto direction = DirectionExtensions::Parse(text);
        if (!direction)
            throw FormatError{LineOf(node),
                              key + ": expected None, Up, Down, Left or Right, found " + Quote(text)};
        return *direction;
    }

    // A point written as [x, y]; further numbers are read (they must be integers) but unused.
    std::vector<std::int32_t> ReadPoint(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        if (!node.IsSequence()) throw FormatError{LineOf(node), key + ": expected [x, y]"};
        std::vector<std::int32_t> numbers;
        for (const auto& item : node)
            numbers.push_back(ReadInt32(item, key));
        // Points from the reader thus have at least two numbers. ToPoint and ToLevel test again,
        // because a LevelPackSer can also be filled without the reader.
        if (numbers.size() < 2)
            throw FormatError{LineOf(node), key + ": expected [x, y], found fewer than two numbers"};
        return numbers;
    }

    LevelPackInfo ReadInfo(const YAML::Node& node)
    {
        if (!node.IsMap())
            throw FormatError{LineOf(node), "info: expected a mapping with title, description and version"};
        LevelPackInfo info;
        for (const auto& [key, value] : Entries(node))
        {
            if (key == "title")
                info.Title = ReadText(value, "info: title");
            else if (key == "description")
                info.Description = ReadText(value, "info: description");
            else if (key == "version")
                info.Version = ReadText(value, "info: version");
        }
        return info;
    }

    std::vector<LevelParser::LevelSer> ReadLevels(const YAML::Node& node)
    {
        if (!node.IsSequence()) throw FormatError{LineOf(node), "levels: expected a list of levels"};
        std::vector<LevelParser::LevelSer> levels;
        for (const auto& item : node)
            levels.push_back(ReadLevel(item, static_cast<int>(levels.size())));
        return levels;
    }

    std::vector<LevelParser::PointDirSer> ReadPointDirs(const YAML::Node& node, const std::string& key)
    {
        Count(node);
        if (!node.IsSequence())
            throw FormatError{LineOf(node), key + ": expected a list of {parent: [x, y], direction: name}"};
        std::vector<LevelParser::PointDirSer> list;
        for (const auto& item : node)
        {
            Count(item);
            if (!item.IsMap())
                throw FormatError{LineOf(item), key + ": expected {parent: [x, y], direction: name}"};
            LevelParser::PointDirSer pointDir;
            // Kept for ToPointDirs, which reports a missing parent after the YAML tree is out of
            // reach. A missing direction is no error: the field keeps its initial value.
            pointDir.Line = LineOf(item);
            for (const auto& [itemKey, value] : Entries(item))
            {
                if (itemKey == "parent")
                    pointDir.Parent = ReadPoint(value, key + ": parent");
                else if (itemKey == "direction")
                    pointDir.Direction = ReadDirection(value, key + ": direction");
            }
            list.push_back(std::move(pointDir));
        }
        return list;
    }

    // Fields absent from the text stay unset or at their initial values, and ToLevel decides which
    // may be missing. A list such as arcs: [] is set but empty, which ToLevel treats differently
    // from an absent one.
    LevelParser::LevelSer ReadLevel(const YAML::Node& node, int number)
    {
        Count(node);
        const std::string name = "level " + std::to_string(number);
        if (!node.IsMap()) throw FormatError{LineOf(node), name + ": expected a mapping with nodes and arcs"};
        LevelParser::LevelSer level;
        level.Line = LineOf(node);
        for (const auto& [key, value] : Entries(node))
        {
            if (key == "name")
                level.Name = ReadText(value, key);
            else if (key == "description")
                level.Description = ReadText(value, key);
            else if (key == "moves")
                level.Moves = ReadInt64(value, key);
            else if (key == "movesBestScore")
                level.MovesBestScore = ReadInt64(value, key);
            else if (key == "timeElapsed")
                level.TimeElapsed = ReadReal(value, key);
            else if (key == "winCount")
                level.WinCount = ReadInt64(value, key);
            else if (key == "nodes")
            {
                // The list itself is not counted, but ReadPoint counts each point and each number
                // in it: [[0, 0], [1, 0]] adds 2 + 4 = 6.
                if (!value.IsSequence()) throw FormatError{LineOf(value), "nodes: expected a list of [x, y]"};
                std::vector<std::vector<std::int32_t>> nodes;
                for (const auto& item : value)
                    nodes.push_back(ReadPoint(item, "nodes"));
                level.Nodes = std::move(nodes);
            }
            else if (key == "arcs")
                level.Arcs = ReadPointDirs(value, key);
            else if (key == "startNode")
                level.StartNode = ReadPoint(value, key);
            else if (key == "finalNode")
                level.FinalNode = ReadPoint(value, key);
            else if (key == "startPull")
                level.StartPull = ReadDirection(value, key);
            else if (key == "tutorial")
                level.Tutorial = ReadPointDirs(value, key);
        }
        return level;
    }
};

// ---- Conversion ---------------------------------------------------------------------------------

std::optional<Point> ToPoint(const std::optional<std::vector<std::int32_t>>& numbers)
{
    if (!numbers || numbers->size() < 2) return std::nullopt;
    return Point((*numbers)[0], (*numbers)[1]);
}

std::vector<std::int32_t> FromPoint(Point point)
{
    return {point.x, point.y};
}

std::optional<std::vector<PointDir>> ToPointDirs(const std::vector<LevelParser::PointDirSer>& list,
                                                 int levelLine, const std::string& what, std::string& error)
{
    std::vector<PointDir> result;
    result.reserve(list.size());
    for (const auto& item : list)
    {
        const auto parent = ToPoint(item.Parent);
        if (!parent)
        {
            error = LineText(item.Line > 0 ? item.Line : levelLine, what + ": an entry has no parent [x, y]");
            return std::nullopt;
        }
        result.emplace_back(*parent, item.Direction);
    }
    return result;
}

// ---- Writing ------------------------------------------------------------------------------------

std::string FormatReal(double value)
{
    if (std::isnan(value)) return ".nan";
    if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
    return Data::ShortestRealText(value);
}

void EmitPoint(YAML::Emitter& out, const std::vector<std::int32_t>& numbers)
{
    // Flow style keeps a point compact, as [3, 4]. It applies to the group opened next, not to the
    // rest of the document.
    out << YAML::Flow << YAML::BeginSeq;
    for (const std::int32_t n : numbers)
        out << n;
    out << YAML::EndSeq;
}

void EmitText(YAML::Emitter& out, const char* key, const std::optional<std::string>& text)
{
    // An unset text and an empty one are both left out, and ToLevel reads both as empty. The
    // quotes keep a name such as ~ from being read back as null, which Entries would drop.
    if (text && !text->empty()) out << YAML::Key << key << YAML::Value << YAML::DoubleQuoted << *text;
}

void EmitInt(YAML::Emitter& out, const char* key, std::int64_t value)
{
    // Zero is left out, so a value survives a round trip only while the matching field of LevelSer
    // or LevelPackSer starts at zero.
    if (value != 0) out << YAML::Key << key << YAML::Value << static_cast<long long>(value);
}

void EmitDirection(YAML::Emitter& out, const char* key, Direction direction)
{
    if (direction != Direction::None)
        out << YAML::Key << key << YAML::Value << std::string(DirectionExtensions::ToString(direction));
}

void EmitPointDirs(YAML::Emitter& out, const char* key,
                   const std::optional<std::vector<LevelParser::PointDirSer>>& list)
{
    // Unset writes no key, while an empty list writes the key with []. ToLevel needs that
    // difference: it accepts a level with empty arcs and refuses one without the key.
    if (!list) return;
    out << YAML::Key << key << YAML::Value;
    if (list->empty())
    {
        out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
        return;
    }
    out << YAML::BeginSeq;
    for (const auto& item : *list)
    {
        out << YAML::Flow << YAML::BeginMap;
        if (item.Parent)
        {
            out << YAML::Key << "parent" << YAML::Value;
            EmitPoint(out, *item.Parent);
        }
        EmitDirection(out, "direction", item.Direction);
        out << YAML::EndMap;
    }
    out << YAML::EndSeq;
}

void EmitLevel(YAML::Emitter& out, const LevelParser::LevelSer& level)
{
    out << YAML::BeginMap;
    EmitText(out, "name", level.Name);
    EmitText(out, "description", level.Description);
    EmitInt(out, "moves", level.Moves);
    EmitInt(out, "movesBestScore", level.MovesBestScore);
    if (level.TimeElapsed != 0.0 || std::isnan(level.TimeElapsed))
        out << YAML::Key << "timeElapsed" << YAML::Value << FormatReal(level.TimeElapsed);
    EmitInt(out, "winCount", level.WinCount);
    if (level.Nodes)
    {
        out << YAML::Key << "nodes" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (const auto& node : *level.Nodes)
            EmitPoint(out, node);
        out << YAML::EndSeq;
    }
    EmitPointDirs(out, "arcs", level.Arcs);
    if (level.StartNode)
    {
        out << YAML::Key << "startNode" << YAML::Value;
        EmitPoint(out, *level.StartNode);
    }
    if (level.FinalNode)
    {
        out << YAML::Key << "finalNode" << YAML::Value;
        EmitPoint(out, *level.FinalNode);
    }
    EmitDirection(out, "startPull", level.StartPull);
    EmitPointDirs(out, "tutorial", level.Tutorial);
    out << YAML::EndMap;
}

// ---- The background writer ----------------------------------------------------------------------

struct WriteJob
{
    // Built on the calling thread, so the writer thread never touches the LevelPack that the game
    // goes on changing.
    LevelParser::LevelPackSer Snapshot;
    std::string Path;
    // Not owned: the host must live until the write is done, which Configure and FinishWrites wait
    // for. Host and hook are copied when the save is requested, so the writer thread does not read
    // Settings().
    ILevelsHost* Host = nullptr;
    std::function<void(const std::string&, bool)> AfterWrite;
};

std::optional<std::string> WriteSnapshot(const LevelParser::LevelPackSer& snapshot, const std::string& path)
{
    try
    {
        // The text is built before Replace is entered, so a failure while converting leaves the
        // file at path untouched.
        return SafeFile::Replace(path, LevelParser::TempFilePathFor(path), LevelParser::ToYaml(snapshot));
    }
    catch (const std::exception& e)
    {
        return "cannot write " + path + ": " + e.what();
    }
}

void RunJob(const WriteJob& job)
{
    const auto error = WriteSnapshot(job.Snapshot, job.Path);
    try
    {
        if (error && job.Host != nullptr) job.Host->LogWarning("Level progress not saved: " + *error);
        if (job.AfterWrite) job.AfterWrite(job.Path, !error);
    }
    catch (...)
    {
        // A failing hook must not end the writer (nor the process, on the writer thread).
    }
}

// Runs writes one after another on at most one thread, which ends when nothing is pending and is
// started again by the next Save. _running, _pending and _protected are guarded by _mutex; _thread
// is joined outside it, so Save and Finish should be called from one thread. _pending holds at
// most one job per path.
class Writer
{
public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Waits for queued writes, so a save requested just before a normal exit still reaches the
    // disk. Destroying a joinable std::thread would end the process.
    ~Writer() { Finish(); }

    // Starts a write of the job, or keeps it pending when a write is running.
    void Save(WriteJob job)
    {
        std::unique_lock lock(_mutex);
        if (_running)
        {
            // A newer job takes the place of a pending one for the same path. If A1 is being
            // written when A2 and then A3 arrive, the disk sees A1 and A3. The running job is not
            // in _pending and is left alone.
            for (auto& pending : _pending)
            {
                if (pending.Path == job.Path)
                {
                    pending = std::move(job);
                    return;
                }
            }
            _pending.push_back(std::move(job));
            return;
        }
        // The previous thread has left its loop; joining it is immediate.
        if (_thread.joinable())
        {
            // Assigning to a std::thread that is still joinable ends the process, so the old one
            // is joined first, with the mutex released during the wait.
            lock.unlock();
            _thread.join();
            lock.lock();
        }
        // Set under the lock before the thread exists, so that a Save arriving right after queues
        // its job instead of starting a second thread.
        _running = true;
        // Held by shared_ptr so that the job outlives a failed start: moved straight into the
        // lambda, it would be gone when the catch block needs it.
        auto first = std::make_shared<WriteJob>(std::move(job));
        try
        {
            _thread = std::thread([this, first] { Loop(std::move(*first)); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: write here and now rather than lose the save.
            _running = false;
            // RunJob calls the hook, and a hook that asks IsWriting takes this mutex, so it is
            // released first.
            lock.unlock();
            RunJob(*first);
        }
    }

    // Returns once the running and pending jobs are done. It must not be called from an AfterWrite
    // hook on the writer thread: _running stays true until that hook returns, so the wait would
    // never end.
    void Finish()
    {
        {
            std::unique_lock lock(_mutex);
            _idle.wait(lock, [this] { return !_running; });
        }
        if (_thread.joinable()) _thread.join();
    }

    // Stays true between two queued jobs, since Loop clears the flag only when it finds nothing
    // pending.
    bool Running()
    {
        std::lock_guard lock(_mutex);
        return _running;
    }

    // Paths whose saved copy must not be replaced this session (an unreadable copy that could
    // not be moved aside).
    void Protect(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        _protected.insert(path);
    }
    bool IsProtected(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        return _protected.count(path) != 0;
    }
    void ClearProtected()
    {
        std::lock_guard lock(_mutex);
        _protected.clear();
    }

private:
    // Runs each job without holding the mutex, so that Save can queue more during a slow write,
    // and takes it only to fetch the next job from the front.
    void Loop(WriteJob job)
    {
        for (;;)
        {
            RunJob(job);
            std::lock_guard lock(_mutex);
            // The empty test and the clearing of _running share one lock. Otherwise a Save could
            // still see _running as true and queue a job just after the thread decided to stop,
            // leaving it unwritten until a later save.
            if (_pending.empty())
            {
                _running = false;
                _idle.notify_all();
                return;
            }
            job = std::move(_pending.front());
            _pending.erase(_pending.begin());
        }
    }

    std::mutex _mutex;
    std::condition_variable _idle;
    std::thread _thread;
    bool _running = false;
    std::vector<WriteJob> _pending;
    // Compared as plain texts, so SerializeLevelPack must be given the path in the same spelling
    // that loading was given.
    std::set<std::string> _protected;
};

Writer& TheWriter()
{
    static Writer writer;
    return writer;
}

// Changed only by Configure, once the writer has gone idle.
LevelsSettings& Settings()
{
    static LevelsSettings settings;
    return settings;
}

bool SynchronousSaves()
{
#if defined(__EMSCRIPTEN__)
    return true; // the browser build has no threads
#else
    return Settings().SynchronousSave;
#endif
}

void Warn(const std::string& message)
{
    if (Settings().Host != nullptr) Settings().Host->LogWarning(message);
}

// The text of the shipped resource at `filePath`, loaded through the configured host, or
// nothing with the reason in `error`.
std::optional<std::string> LoadResource(const std::string& filePath, std::string& error)
{
    if (Settings().Host == nullptr)
    {
        error = "no resources to load " + filePath + " from";
        return std::nullopt;
    }
    std::optional<std::string> text;
    try
    {
        text = Settings().Host->ReadTextResource(filePath);
    }
    catch (const std::exception& e)
    {
        error = "cannot load the resource " + filePath + ": " + e.what();
        return std::nullopt;
    }
    if (!text)
        error = "no resource " + filePath;
    else if (text->size() > LevelParser::MaxFileBytes)
    {
        error = "the resource " + filePath + " is too large";
        // Callers test the text and not error, so it must be dropped for the failure to show. The
        // limit is the one used for files on disk.
        text.reset();
    }
    return text;
}

// Reports the write that loading does itself, outside RunJob. An exception from the hook is
// swallowed, so that the pack already read still reaches the caller.
void NotifyWritten(const std::string& path, bool ok)
{
    try
    {
        if (Settings().AfterWrite) Settings().AfterWrite(path, ok);
    }
    catch (...)
    {
    }
}

} // namespace

// ---- Serialised forms ---------------------------------------------------------------------------

LevelParser::PointDirSer LevelParser::PointDirSer::Create(const PointDir& pointDir)
{
    PointDirSer ser;
    ser.Parent = FromPoint(pointDir.Point);
    ser.Direction = pointDir.Direction;
    return ser;
}

// Copies a level into values of its own. Nodes, arcs, start and final node are set even when empty
// or equal to the first and last node, so reading them back needs no fallback.
LevelParser::LevelSer LevelParser::LevelSer::Create(const Level& level)
{
    auto pointDirs = [](const std::vector<PointDir>& list)
    {
        std::vector<PointDirSer> result;
        result.reserve(list.size());
        for (const auto& item : list)
            result.push_back(PointDirSer::Create(item));
        return result;
    };
    LevelSer ser;
    if (!level.Name().empty()) ser.Name = level.Name();
    if (!level.Description().empty()) ser.Description = level.Description();
    ser.Moves = level.Moves();
    ser.MovesBestScore = level.MovesBestScore();
    ser.TimeElapsed = level.TimeElapsed();
    ser.WinCount = level.WinCount();
    std::vector<std::vector<std::int32_t>> nodes;
    nodes.reserve(level.Nodes().size());
    for (const Point node : level.Nodes())
        nodes.push_back(FromPoint(node));
    ser.Nodes = std::move(nodes);
    ser.Arcs = pointDirs(level.Arcs());
    ser.StartNode = FromPoint(level.StartNode());
    ser.FinalNode = FromPoint(level.FinalNode());
    ser.StartPull = level.StartPull();
    // A null tutorial stays unset and an empty one becomes an empty list, so the file keeps them
    // apart as no key against tutorial: [].
    if (level.Tutorial() != nullptr) ser.Tutorial = pointDirs(*level.Tutorial());
    return ser;
}

// Unlike copying a pack, this costs time in proportion to what the levels hold, and the thread
// that asks for the save pays it.
LevelParser::LevelPackSer LevelParser::LevelPackSer::Create(const LevelPack& levelPack)
{
    LevelPackSer ser;
    ser.Info = levelPack.PackInfo();
    ser.CurrentLevel = levelPack.CurrentLevelNum();
    std::vector<LevelSer> levels;
    levels.reserve(levelPack.Levels().size());
    for (const auto& level : levelPack.Levels())
        levels.push_back(LevelSer::Create(level));
    ser.Levels = std::move(levels);
    ser.AdCount = levelPack.AdCount();
    ser.LockMaxLevel = levelPack.LockMaxLevel();
    return ser;
}

// ---- Reading ------------------------------------------------------------------------------------

std::optional<LevelParser::LevelPackSer> LevelParser::ParseLevelPackSer(const std::string& fileText,
                                                                        std::string& error)
{
    // The order of the handlers matters. FormatError has no base class and needs its own;
    // YAML::Exception and std::bad_alloc derive from std::exception, so the general handler comes
    // last or it would hide their messages.
    try
    {
        const YAML::Node root = YAML::Load(fileText);
        PackReader reader;
        return reader.ReadPack(root);
    }
    catch (const FormatError& e)
    {
        error = LineText(e.Line, e.What);
    }
    catch (const YAML::Exception& e)
    {
        error = LineText(e.mark.line >= 0 ? e.mark.line + 1 : 1, e.msg.empty() ? "not valid YAML" : e.msg);
    }
    catch (const std::bad_alloc&)
    {
        error = "line 1: the pack is too large to read";
    }
    catch (const std::exception& e)
    {
        error = std::string("line 1: cannot read the pack: ") + e.what();
    }
    return std::nullopt;
}

// Checks what PackReader leaves open and builds the level; on failure it sets error and returns
// nothing. The number comes from the caller, not from the file.
std::optional<Level> LevelParser::ToLevel(const LevelSer& levelSer, int number, std::string& error)
{
    const std::string what = "level " + std::to_string(number);
    const int line = levelSer.Line;
    // Unset means that the key was absent or null. An empty nodes list passes here and is judged
    // below, where startNode and finalNode can make up for it.
    if (!levelSer.Nodes)
    {
        error = LineText(line, what + " has no nodes");
        return std::nullopt;
    }
    if (!levelSer.Arcs)
    {
        error = LineText(line, what + " has no arcs (write 'arcs: []' for a level without arcs)");
        return std::nullopt;
    }
    std::vector<Point> nodes;
    nodes.reserve(levelSer.Nodes->size());
    for (const auto& numbers : *levelSer.Nodes)
    {
        if (numbers.size() < 2)
        {
            error = LineText(line, what + ": a node has fewer than two numbers");
            return std::nullopt;
        }
        nodes.emplace_back(numbers[0], numbers[1]);
    }
    std::optional<Point> startNode;
    std::optional<Point> finalNode;
    if (levelSer.StartNode)
    {
        startNode = ToPoint(levelSer.StartNode);
        if (!startNode)
        {
            error = LineText(line, what + ": startNode has fewer than two numbers");
            return std::nullopt;
        }
    }
    if (levelSer.FinalNode)
    {
        finalNode = ToPoint(levelSer.FinalNode);
        if (!finalNode)
        {
            error = LineText(line, what + ": finalNode has fewer than two numbers");
            return std::nullopt;
        }
    }
    if (!startNode && nodes.empty())
    {
        error = LineText(line, what + " has no nodes and no startNode");
        return std::nullopt;
    }
    if (!finalNode && nodes.empty())
    {
        error = LineText(line, what + " has no nodes and no finalNode");
        return std::nullopt;
    }
    auto arcs = ToPointDirs(*levelSer.Arcs, line, what + ": arcs", error);
    if (!arcs) return std::nullopt;
    std::optional<std::vector<PointDir>> tutorial;
    if (levelSer.Tutorial)
    {
        tutorial = ToPointDirs(*levelSer.Tutorial, line, what + ": tutorial", error);
        if (!tutorial) return std::nullopt;
    }
    // Must come before nodes is moved into the Level below, because front and back read from it.
    const Point start = startNode ? *startNode : nodes.front();
    const Point finish = finalNode ? *finalNode : nodes.back();
    return Level(levelSer.Name.value_or(""), levelSer.Description.value_or(""), number, std::move(nodes),
                 std::move(*arcs), start, finish, levelSer.StartPull, levelSer.Moves, levelSer.MovesBestScore,
                 levelSer.TimeElapsed, levelSer.WinCount, std::move(tutorial));
}

// One bad level fails the whole pack; skipping it would shift the index, and so the number, of the
// levels after it.
std::optional<LevelPack> LevelParser::ToLevelPack(const LevelPackSer& levelPackSer, std::string& error)
{
    if (!levelPackSer.Levels)
    {
        error = "line 1: the pack has no 'levels' list";
        return std::nullopt;
    }
    std::vector<Level> levels;
    levels.reserve(levelPackSer.Levels->size());
    for (const auto& levelSer : *levelPackSer.Levels)
    {
        // Level numbers are signed 32-bit, so the last one allowed is 2147483646 and the cast
        // below cannot overflow.
        if (levels.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        {
            error = LineText(levelSer.Line, "too many levels");
            return std::nullopt;
        }
        auto level = ToLevel(levelSer, static_cast<int>(levels.size()), error);
        if (!level) return std::nullopt;
        levels.push_back(std::move(*level));
    }
    return LevelPack(levelPackSer.Info.value_or(LevelPackInfo{}), levelPackSer.CurrentLevel,
                     std::move(levels), levelPackSer.AdCount, levelPackSer.LockMaxLevel);
}

LevelParser::Result LevelParser::DeserializeLevelPack(const std::string& fileText)
{
    Result result;
    // ParseLevelPackSer turns exceptions into error texts but ToLevelPack does not, hence the
    // handler, which also makes sure that a failed result holds no pack.
    try
    {
        const auto ser = ParseLevelPackSer(fileText, result.Error);
        if (ser) result.Pack = ToLevelPack(*ser, result.Error);
    }
    catch (const std::exception& e)
    {
        result.Pack.reset();
        result.Error = std::string("line 1: cannot read the pack: ") + e.what();
    }
    return result;
}

LevelParser::Result LevelParser::ReadLevelPackFile(const std::string& filePath)
{
    const auto read = SafeFile::Read(filePath, MaxFileBytes);
    if (!read.Text) return Result{std::nullopt, read.Error};
    return DeserializeLevelPack(*read.Text);
}

LevelParser::Result LevelParser::DeserializeLevelPackDef(const std::string& filePath)
{
    std::string error;
    const auto text = LoadResource(filePath, error);
    if (!text) return Result{std::nullopt, error};
    return DeserializeLevelPack(*text);
}

// For Levels.yaml it tries Levels.unreadable.yaml, then Levels.unreadable-2.yaml and so on up to
// -1000, so copies kept earlier stay. It gives nothing when all these names are taken.
std::optional<std::string> LevelParser::UnreadableCopyPath(const std::string& filePath)
{
    const std::filesystem::path path(filePath);
    const std::string stem = (path.parent_path() / path.stem()).string();
    const std::string extension = path.extension().string();
    constexpr int MaxCopies = 1000;
    for (int i = 1; i <= MaxCopies; ++i)
    {
        std::string candidate =
            stem + ".unreadable" + (i == 1 ? std::string() : "-" + std::to_string(i)) + extension;
        if (!SafeFile::Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

// Returns the saved pack when it can be read, without writing anything. Otherwise it returns the
// shipped pack, after moving a bad copy aside and creating the saved file anew. A shipped pack
// that cannot be read is an error even when the saved one is good.
LevelParser::Result LevelParser::DeserializeLevelPack(const std::string& filePath,
                                                      const std::string& fallbackFilePath,
                                                      LevelPack* shippedPack)
{
    // The shipped pack is always read: it is what the player gets when the saved copy fails.
    std::string resourceError;
    const auto resourceText = LoadResource(fallbackFilePath, resourceError);
    if (!resourceText) return Result{std::nullopt, resourceError};
    Result shipped = DeserializeLevelPack(*resourceText);
    if (!shipped) return Result{std::nullopt, fallbackFilePath + ": " + shipped.Error};
    if (shippedPack != nullptr) *shippedPack = *shipped.Pack;

    const auto read = SafeFile::Read(filePath, MaxFileBytes);
    std::string reason = read.Error;
    if (read.Text)
    {
        Result saved = DeserializeLevelPack(*read.Text);
        if (saved) return saved;
        reason = saved.Error;
    }
    if (!read.Missing)
    {
        // A saved copy that cannot be read: keep it for the player (or support) under a name
        // that says so, before anything replaces it.
        const auto keepPath = UnreadableCopyPath(filePath);
        // A lack of free names counts as a failed move, so keepPath holds a value wherever the
        // code below uses it after a successful one.
        const auto moveError = keepPath ? SafeFile::RenameNoReplace(filePath, *keepPath)
                                        : std::optional<std::string>("no free name to keep it under");
        if (moveError)
        {
            Warn("The saved level progress " + filePath + " cannot be read (" + reason +
                 ") nor be moved aside (" + *moveError + "); it is left as it is and progress is not saved");
            // From here on SerializeLevelPack refuses this path until Configure clears the mark;
            // without it the next save would replace the file that could not be moved aside.
            TheWriter().Protect(filePath);
            return shipped;
        }
        Warn("The saved level progress " + filePath + " cannot be read (" + reason + "); it is kept as " +
             *keepPath + " and play starts from the shipped levels");
    }

    // First start (or a copy moved aside): the saved copy starts as the shipped text.
    const auto error = SafeFile::Replace(filePath, TempFilePathFor(filePath), *resourceText);
    // Not fatal: the pack is already in memory, and a later save tries the path again.
    if (error) Warn("Cannot create the saved level progress: " + *error);
    NotifyWritten(filePath, !error);
    return shipped;
}

// ---- Writing ------------------------------------------------------------------------------------

std::string LevelParser::ToYaml(const LevelPackSer& levelPackSer)
{
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap;
    // Written only when at least one of the three texts has content; EmitText leaves out empty
    // ones, so the mapping would otherwise have no entries.
    if (levelPackSer.Info && !(levelPackSer.Info->Title.empty() && levelPackSer.Info->Description.empty() &&
                               levelPackSer.Info->Version.empty()))
    {
        out << YAML::Key << "info" << YAML::Value << YAML::BeginMap;
        EmitText(out, "title", levelPackSer.Info->Title);
        EmitText(out, "description", levelPackSer.Info->Description);
        EmitText(out, "version", levelPackSer.Info->Version);
        out << YAML::EndMap;
    }
    EmitInt(out, "currentLevel", levelPackSer.CurrentLevel);
    if (levelPackSer.Levels)
    {
        // An unset list writes no key, and ToLevelPack refuses such a text; an empty list writes
        // levels: [] and is accepted.
        out << YAML::Key << "levels" << YAML::Value;
        if (levelPackSer.Levels->empty())
            out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
        else
        {
            out << YAML::BeginSeq;
            for (const auto& level : *levelPackSer.Levels)
                EmitLevel(out, level);
            out << YAML::EndSeq;
        }
    }
    EmitInt(out, "adCount", levelPackSer.AdCount);
    EmitInt(out, "lockMaxLevel", levelPackSer.LockMaxLevel);
    out << YAML::EndMap;
    std::string text = out.c_str();
    text += '\n';
    return text;
}

std::string LevelParser::ToYaml(const LevelPack& levelPack)
{
    return ToYaml(LevelPackSer::Create(levelPack));
}

// Writes on the calling thread and returns the reason of a failure. Unlike SerializeLevelPack it
// calls no hook, logs no warning and does not look at the paths marked by Protect.
std::optional<std::string> LevelParser::WriteLevelPackFile(const LevelPack& levelPack,
                                                           const std::string& filePath)
{
    try
    {
        return WriteSnapshot(LevelPackSer::Create(levelPack), filePath);
    }
    catch (const std::exception& e)
    {
        return "cannot write " + filePath + ": " + e.what();
    }
}

// Takes the snapshot now and leaves the text and the file to the writer, so the caller may change
// the pack once this returns. Failures are logged, not returned. With synchronous saves the write
// and its hook finish before the return.
void LevelParser::SerializeLevelPack(const LevelPack& levelPack, const std::string& filePath)
{
    if (TheWriter().IsProtected(filePath))
    {
        Warn("Level progress not saved: " + filePath + " holds an unreadable copy that could not be kept");
        return;
    }
    WriteJob job;
    try
    {
        job.Snapshot = LevelPackSer::Create(levelPack);
    }
    catch (const std::exception& e)
    {
        Warn(std::string("Level progress not saved: ") + e.what());
        return;
    }
    job.Path = filePath;
    job.Host = Settings().Host;
    job.AfterWrite = Settings().AfterWrite;
    if (SynchronousSaves())
    {
        RunJob(job);
        return;
    }
    TheWriter().Save(std::move(job));
}

std::string LevelParser::TempFilePath()
{
    return Settings().PersistentDataPath + "/TempLevels.yaml";
}

std::string LevelParser::TempFilePathFor(const std::string& filePath)
{
    constexpr const char* TempName = "TempLevels.yaml";
    // A target with the temporary name would be its own temporary file, so TempLevels.yaml is
    // written by way of TempLevels.yaml.tmp. Other targets in one folder share the name, so their
    // writes must not overlap; Writer runs one job at a time.
    if (std::filesystem::path(filePath).filename() == TempName) return filePath + ".tmp";
    return SafeFile::FolderOf(filePath) + "/" + TempName;
}

// ---- Environment --------------------------------------------------------------------------------

void LevelParser::Configure(const LevelsSettings& settings)
{
    // The order matters: queued jobs point to the old host, which the caller may destroy after
    // this call, so they finish first. Marks set under the old settings are then dropped.
    TheWriter().Finish();
    TheWriter().ClearProtected();
    Settings() = settings;
}

// Blocks until running and pending saves have been tried; their failures go to the host and the
// hook, not to the caller.
void LevelParser::FinishWrites()
{
    TheWriter().Finish();
}

// Synchronous saves do not pass through the writer and so never make this true.
bool LevelParser::IsWriting()
{
    return TheWriter().Running();
}

} // namespace Core::Game
