// Reading level packs a few levels at a time, as the game does over its first frames: the
// reading cut into steps ends with what reading at once gives, for good packs and bad ones, and
// the store started in steps ends as one started at once, with the same files left on disk.

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"
#include "core/store/Levels.h"

using Core::Game::LevelParser;
using Core::Game::Levels;
using Core::Game::LevelsSettings;

namespace
{

// `n` only goes into the name, so levels made with different numbers share one board. `extra` is
// pasted in as it is after the arcs: to belong to the level it must be indented by two spaces and
// end its own line, as "  moves: many\n" does.
std::string Level(int n, const char* extra = "")
{
    return "- name: L" + std::to_string(n) +
           "\n  nodes: [[0, 0], [2, 0]]\n  arcs: [{parent: [0, 0], direction: Right}]\n" + extra;
}

// The level items and `tail` both start at column zero, so the first key of the tail closes the
// level list. Names run from L0 to L(levels - 1).
std::string Pack(int levels, const std::string& tail = "adCount: 2\nlockMaxLevel: 1\n")
{
    std::string text = "info: {title: Steps, version: \"1\"}\ncurrentLevel: 1\nlevels:\n";
    for (int i = 0; i < levels; ++i)
        text += Level(i);
    return text + tail;
}

// What a reading ends with, as one text: the pack's YAML, or its error.
std::string Outcome(const Base::Result<Core::Game::LevelPack>& result)
{
    // The prefix keeps a pack and an error from ever comparing equal. Errors are compared word for
    // word, so a reading in steps must fail with the same message, not merely fail.
    return result ? "pack:\n" + LevelParser::ToYaml(*result) : "error: " + result.Error();
}

} // namespace

TEST(LevelFileReading, ReadingInStepsEndsWithWhatReadingAtOnceGives)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"a good pack", Pack(7)},
        {"keys after the level list", Pack(3, "adCount: 1\nlockMaxLevel: 2\ninfo: {title: Late}\n")},
        {"a second level list replacing the first", Pack(4) + "levels:\n" + Level(9)},
        {"levels that are aliases", "a: &one\n  nodes: [[0, 0]]\n  arcs: []\nlevels: [*one, *one, *one]\n"},
        {"the level list an alias",
         "x: &list\n" + std::string("- {nodes: [[0, 0]], arcs: []}\n") + "levels: *list\n"},
        {"an empty level list", "levels: []\nadCount: 1\n"},
        {"not YAML after some levels", Pack(5) + "levels: [\n"},
        {"a wrong value in a later level", Pack(4) + Level(4, "  moves: many\n")},
        {"a level that does not convert, then not YAML",
         Pack(2) + "- nodes: [[0, 0]]\n" + Level(3) + "- [\n"},
        {"a level that does not convert", Pack(2) + "- nodes: [[0, 0]]\n" + Level(3)},
        {"a level that is not a mapping", Pack(2) + "- 7\n"},
        {"levels that are not a list", "levels: {a: 1}\n"},
        {"no level list", "info: {title: x}\n"},
        {"no pack at all", ""},
        {"a list for a pack", "- 1\n"},
    };
    // Seven levels leave a remainder with steps of 2 (2+2+2+1) and of 3 (3+3+1), while the pack of
    // three divides evenly by 3, so both a short and a full last step are met.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Read once per case; the four step sizes are all held against this one text.
        const std::string atOnce = Outcome(LevelParser::DeserializeLevelPack(c.text));
        for (int levels : {1, 2, 3, 0})
        {
            SCOPED_TRACE("steps of " + std::to_string(levels));
            LevelParser::PackReading reading(c.text);
            // Starts at 1 because the call to Step that returns true never enters the loop body:
            // with false, false, true the count ends at 3, the number of calls.
            int steps = 1;
            // The bound turns a reading that never finishes into a failure: the 99th false brings
            // the count to 100, and the ASSERT leaves the whole test.
            while (!reading.Step(levels))
                ASSERT_LT(++steps, 100) << "the reading never ends";
            // Asked before Take, so the comparison below also shows that a further Step leaves the
            // result alone.
            EXPECT_TRUE(reading.Step(levels)) << "a reading at its end stays there";
            EXPECT_EQ(Outcome(reading.Take()), atOnce);
            // The good pack is recognised by its text. Other cases may end early on an error, and
            // larger steps need fewer calls, so only here does the number of levels bound the
            // count from below.
            if (c.text == Pack(7) && levels == 1)
            {
                EXPECT_GE(steps, 7) << "one level a step";
            }
        }
    }
}

class LevelStoreInSteps : public ::testing::Test
{
protected:
    QuorletTest::TempFolder Folder;

    // Holds plain copies, since the store is shut down and started again before two of these are
    // compared.
    struct Start
    {
        bool Initialized = false;
        std::string Error;
        std::string Current;
        std::string Original;
        std::vector<std::string> Warnings;
        std::map<std::string, std::string> Files;
        // Counts the calls to Load that returned false; stays 0 for a start at once.
        int Steps = 0;
    };

    // Starts the store on `data` (a fresh folder under the temporary one) with the saved copy
    // `saved` (none: no copy), at once or one level a step, and takes down what it ended with.
    Start Run(const std::string& data, const std::string& shipped, const std::string* saved, bool inSteps)
    {
        // `data` must be new for each run, or the files left by an earlier start would be found by
        // this one.
        const std::filesystem::path folder = Folder / data;
        std::filesystem::create_directories(folder);
        if (saved != nullptr) QuorletTest::WriteFile(folder / "SavedLevels.yaml", *saved);
        QuorletTest::RecordingHost host;
        // `host` is local and the settings point to it, so it has to live until the store is shut
        // down below.
        host.Resources[Levels::BeginnerLevels] = shipped;
        LevelsSettings settings;
        settings.PersistentDataPath = folder;
        settings.Host = &host;
        settings.SynchronousSave = true;
        Start start;
        if (inSteps)
        {
            Levels::Begin(settings);
            while (!Levels::Load(1))
            {
                ++start.Steps;
                EXPECT_TRUE(Levels::IsLoading());
                EXPECT_FALSE(Levels::IsInitialized());
                EXPECT_EQ(Levels::LevelCount(), 0) << "nothing is there before the reading ends";
            }
            EXPECT_FALSE(Levels::IsLoading());
        }
        else
            Levels::Init(settings);
        // Everything asked of the store is taken down before Shutdown, on a failed start too.
        start.Initialized = Levels::IsInitialized();
        start.Error = Levels::InitError();
        start.Current = LevelParser::ToYaml(Levels::CurrentLevels());
        start.Original = LevelParser::ToYaml(Levels::OriginalLevels());
        Levels::Shutdown();
        // The folder's name differs between the two starts: the texts name it the same way.
        const auto plain = [&folder](std::string text)
        {
            // Replaces each occurrence, so a warning naming ".../at-once-0" and one naming
            // ".../in-steps-0" become the same text.
            for (std::size_t at; (at = text.find(folder.string())) != std::string::npos;)
                text.replace(at, folder.string().size(), "DATA");
            return text;
        };
        for (const std::string& warning : host.Warnings())
            start.Warnings.push_back(plain(warning));
        // The map sorts by file name, so the unspecified order of the directory listing cannot
        // make two starts differ. An unreadable file still gets an entry.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            start.Files[entry.path().filename().string()] =
                QuorletTest::ReadFile(entry.path().string()).value_or("(unreadable)");
        return start;
    }
};

TEST_F(LevelStoreInSteps, AStartInStepsEndsAsAStartAtOnce)
{
    // Differs from the shipped pack in level count (5 against 6), adCount (1 against 2) and
    // lockMaxLevel (3 against 1).
    const std::string progress = Pack(5, "adCount: 1\nlockMaxLevel: 3\n");
    const std::string damaged = Pack(5) + "- [\n";
    const struct
    {
        const char* what;
        std::string shipped;
        // A pointer, so that null can mean no saved file at all; the texts pointed to are the
        // locals above.
        const std::string* saved;
        bool starts;
    } cases[] = {
        {"the first start", Pack(6), nullptr, true},
        {"a saved copy with progress", Pack(6), &progress, true},
        {"a damaged saved copy", Pack(6), &damaged, true},
        {"a shipped pack that is not a pack", Pack(6) + "- [\n", &progress, false},
        {"a long shipped pack", Pack(300), nullptr, true},
    };
    int data = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The two starts run one after the other because they share the static store; each gets
        // its own folder, numbered by case.
        const Start atOnce = Run("at-once-" + std::to_string(data), c.shipped, c.saved, false);
        const Start inSteps = Run("in-steps-" + std::to_string(data), c.shipped, c.saved, true);
        ++data;
        // Only the start at once is checked against the table; the next line ties the other to it.
        EXPECT_EQ(atOnce.Initialized, c.starts) << atOnce.Error;
        EXPECT_EQ(inSteps.Initialized, atOnce.Initialized);
        EXPECT_EQ(inSteps.Error, atOnce.Error);
        EXPECT_EQ(inSteps.Current, atOnce.Current);
        EXPECT_EQ(inSteps.Original, atOnce.Original);
        EXPECT_EQ(inSteps.Warnings, atOnce.Warnings);
        EXPECT_EQ(inSteps.Files, atOnce.Files);
        EXPECT_GE(inSteps.Steps, 3) << "the reading was cut into steps";
    }
}
