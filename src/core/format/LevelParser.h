#pragma once

// The YAML level-pack format: reading a pack from text or a file, writing it back.
//
// Between the records (Level, LevelPack) and the YAML text stand three plain serialised forms
// whose member names, in camel case, are the file's keys. Reading is strict about what it
// needs and lenient about the rest: unknown keys are ignored, missing keys leave defaults, but
// wrong types, numbers that do not fit their field, a level without nodes or arcs and anything
// that is not YAML make the whole pack unreadable, reported as "line L: what". No exception
// leaves this class.
//
// Writing leaves out every value equal to its default (0, None, empty text, absent list), so a
// fresh level is only its layout. Whatever is written reads back: a file write (a save, the
// level tool's) refuses a pack whose text would break the reader's limits below, before any
// file is touched, so the saved copy stays the last good one. Saves of the player's pack go through a
// background writer: one thread at most, which writes the newest snapshot; a save that arrives while a write
// runs waits as the pending snapshot (a newer one replaces it) and is written when that write ends. Every
// write goes through a temporary file that is synced and renamed over the saved copy.
//
// The implementation is split by job (reader, records conversion, writer, background writer,
// recovery of the saved copy); LevelParserDetail.h lists the files and what they share.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "core/data/Direction.h"
#include "core/data/PointDir.h"
#include "core/format/LevelsSettings.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/records/LevelPackInfo.h"

namespace Core::Game
{

class LevelParser
{
public:
    LevelParser() = delete;

    struct PointDirSer
    {
        std::optional<std::vector<std::int32_t>> Parent;
        Core::Data::Direction Direction = Core::Data::Direction::None;
        int Line = 0; // source line when read from a file (0: not read); not written

        static PointDirSer Create(const Core::Data::PointDir& pointDir);
        friend bool operator==(const PointDirSer& a, const PointDirSer& b)
        {
            return a.Parent == b.Parent && a.Direction == b.Direction;
        }
    };

    struct LevelSer
    {
        std::optional<std::string> Name;
        std::optional<std::string> Description;
        std::int64_t Moves = 0;
        std::int64_t MovesBestScore = 0;
        double TimeElapsed = 0.0;
        std::int64_t WinCount = 0;
        std::optional<std::vector<std::vector<std::int32_t>>> Nodes;
        std::optional<std::vector<PointDirSer>> Arcs;
        std::optional<std::vector<std::int32_t>> StartNode;
        std::optional<std::vector<std::int32_t>> FinalNode;
        Core::Data::Direction StartPull = Core::Data::Direction::None;
        std::optional<std::vector<PointDirSer>> Tutorial;
        int Line = 0; // source line when read from a file (0: not read); not written

        static LevelSer Create(const Level& level);
    };

    struct LevelPackSer
    {
        std::optional<LevelPackInfo> Info;
        std::int32_t CurrentLevel = 0;
        std::optional<std::vector<LevelSer>> Levels;
        std::int32_t AdCount = 0;
        std::int32_t LockMaxLevel = 0;

        static LevelPackSer Create(const LevelPack& levelPack);
    };

    // Files larger than this are refused before parsing. A saved pack of a thousand levels is
    // about 140 KB.
    static constexpr std::size_t MaxFileBytes = 16u << 20;
    // The most values (numbers, texts, keys, list entries; a level counts as 17 and a point as
    // 7 more than its numbers, their records being far larger than a number) read from one
    // pack: some 16 000 levels of the shipped pack's size. Bounds the memory of any file within
    // MaxFileBytes to some 40 MB, and the work of a small file whose aliases repeat a big list
    // many times. The writer counts the same way and writes nothing past it.
    static constexpr std::size_t MaxValues = 1u << 22;
    // The deepest nesting of lists and mappings read (the format itself needs six levels).
    static constexpr std::size_t MaxDepth = 500;

    // ---- Reading ----------------------------------------------------------------------------

    // Every reading step gives its result or why there is none: "line L: what" for the text,
    // or a file error.

    // Parses YAML text into the serialised form.
    static Base::Result<LevelPackSer> ParseLevelPackSer(const std::string& fileText);

    // The record conversions; they fail for a level without nodes or arcs, an array of fewer
    // than two numbers, or an empty node list without both start and final positions.
    static Base::Result<Level> ToLevel(const LevelSer& levelSer, int number);
    static Base::Result<LevelPack> ToLevelPack(const LevelPackSer& levelPackSer);

    // Parses the text and converts it to a pack.
    static Base::Result<LevelPack> DeserializeLevelPack(const std::string& fileText);

    // The same reading cut into steps, so that a long pack never holds up a frame: Step reads
    // up to `levels` more levels and says whether the text has been read to its end (or a fault
    // has ended the reading); Take then gives what DeserializeLevelPack gives for the text.
    class PackReading
    {
    public:
        explicit PackReading(std::string fileText);
        ~PackReading();
        PackReading(const PackReading&) = delete;
        PackReading& operator=(const PackReading&) = delete;

        bool Step(int levels);
        const std::string& Text() const;
        Base::Result<LevelPack> Take();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };

    // Reads a level file at a file-system path (the level tool's reader).
    static Base::Result<LevelPack> ReadLevelPackFile(const std::string& filePath);

    // Loads the shipped text resource at `filePath` (a resource path without extension, such as
    // "Levels/BeginnerLevels") through the configured host and parses it.
    static Base::Result<LevelPack> DeserializeLevelPackDef(const std::string& filePath);

    // Loads the player's saved copy at `filePath`, with the shipped resource `fallbackFilePath`
    // as its origin. The resource is always parsed. When the saved copy exists and reads, that
    // pack is returned. When it does not exist, the resource's text is written there unchanged
    // and the resource's pack is returned. When it opens but is not a pack (damage), it is first
    // moved aside to a name that says so (see UnreadableCopyPath), with a warning, and then
    // handled as a missing copy. When it cannot be opened or read (permissions, an I/O error),
    // it is left in place and the resource's pack is returned, with a warning, and no save
    // writes over it this session: the player's old file is never overwritten by the game. A
    // temporary file left beside it by an interrupted write is removed first. When `shippedPack`
    // is given it receives the resource's pack, so a caller that keeps both reads it only once.
    static Base::Result<LevelPack> DeserializeLevelPack(const std::string& filePath,
                                                        const std::string& fallbackFilePath,
                                                        LevelPack* shippedPack = nullptr);

    // The same cut into steps: the shipped resource is loaded at the first Step, each Step
    // reads up to `levels` more levels of one of the two packs, and the Step that ends the
    // reading handles the saved copy as above and returns true. Take then gives the result and
    // Shipped the resource's pack.
    class SavedPackLoading
    {
    public:
        SavedPackLoading(std::string filePath, std::string fallbackFilePath);
        ~SavedPackLoading();
        SavedPackLoading(const SavedPackLoading&) = delete;
        SavedPackLoading& operator=(const SavedPackLoading&) = delete;

        bool Step(int levels);
        Base::Result<LevelPack> Take();
        LevelPack& Shipped();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };

    // The name under which an unreadable saved copy is kept: "SavedLevels.unreadable.yaml",
    // then "SavedLevels.unreadable-2.yaml" and so on when earlier ones are still there.
    static std::optional<std::string> UnreadableCopyPath(const std::string& filePath);

    // ---- Writing ----------------------------------------------------------------------------

    // The YAML text of a pack (not checked against the reader's limits).
    static std::string ToYaml(const LevelPackSer& levelPackSer);
    static std::string ToYaml(const LevelPack& levelPack);

    // The YAML text of a pack, or why it must not be written: a text the reader would refuse.
    static Base::Result<std::string> WritableText(const LevelPack& levelPack);

    // Writes the pack to `filePath` now (the level tool's writer), through "<filePath>.tmp"
    // beside it. Refuses a pack whose text the reader would not take back, and a path that holds
    // anything but a regular file (a FIFO, a device, a folder, a symbolic link). The failure
    // names `filePath`.
    static Base::Failure WriteLevelPackFile(const LevelPack& levelPack, const std::string& filePath);

    // Saves the pack: a snapshot is taken now and written in the background (or at once in
    // synchronous mode). The snapshot is a copy of the pack that shares its level records, so
    // taking it costs the same for any pack; the text is made on the writer thread. Never
    // blocks on a running write.
    static void SerializeLevelPack(const LevelPack& levelPack, const std::string& filePath);

    // The temporary file of the saved copy: persistent data folder + "/TempLevels.yaml".
    static std::string TempFilePath();
    // The temporary file used to write `filePath`: "TempLevels.yaml" in the same folder.
    static std::string TempFilePathFor(const std::string& filePath);

    // ---- Environment ------------------------------------------------------------------------

    // Sets the data folder, host and write mode. Waits for writes in progress first.
    static void Configure(const LevelsSettings& settings);

    // Blocks until the running write and the pending one (if any) are on disk, and joins the
    // writer thread. Called at shut-down; safe to call at any time from the main thread.
    static void FinishWrites();

    // True while the background writer is running.
    static bool IsWriting();
};

} // namespace Core::Game
