// Stored preferences, resources, the device identifier, analytics lines, the data folder and
// the executable's options.

#include "base/SafeFile.h"
#include "engine/analytics/Analytics.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/RunOptions.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DeviceId.h"
#include "engine/storage/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using TestSupport::TempFolder;

// Missing parent folders are made first, so a test can name a nested path in an empty temporary
// folder. Binary mode writes the bytes as given, and existing content is replaced. The stream is a
// temporary that closes at the end of its statement, so the content has been written out when the
// function returns.
void WriteFile(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Reads through stream buffer iterators, which skip no white space, so the result can be compared
// byte for byte. A file that cannot be opened gives an empty string, so a match with non-empty
// content also shows that the file exists.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The inner block destroys the first object before the second opens the same file, so values can
// pass between them through the disk alone. The key set after Save checks that destruction does
// not write unsaved changes.
TEST(Preferences, SurviveARestart)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "prefs.json";
    {
        engine::Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("music.status"));
        prefs.SetInt("music.status", 1);
        prefs.SetInt("sfx.status", 0);
        prefs.SetString("IdentifyKey", "3f2a-0");
        prefs.SetString("名前", "第 1 关");
        EXPECT_TRUE(prefs.Dirty());
        EXPECT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.Dirty());
        prefs.SetInt("late", 7); // not saved: a restart must not see it
    }
    engine::Preferences again(file);
    EXPECT_EQ(again.GetInt("music.status"), 1);
    // The fallback 5 differs from the stored 0, so a stored zero cannot be mistaken for a missing
    // key.
    EXPECT_EQ(again.GetInt("sfx.status", 5), 0);
    EXPECT_EQ(again.GetString("IdentifyKey"), "3f2a-0");
    EXPECT_EQ(again.GetString("名前"), "第 1 关");
    EXPECT_FALSE(again.HasKey("late"));
    // Reading a key as the other type gives the fallback.
    EXPECT_EQ(again.GetInt("IdentifyKey", -1), -1);
    EXPECT_EQ(again.GetString("music.status", "none"), "none");
    again.DeleteKey("music.status");
    EXPECT_FALSE(again.HasKey("music.status"));
    EXPECT_TRUE(again.Save());
    // A third object reads the file again, which shows that the deletion reached the disk and not
    // just the memory of the object that made it.
    EXPECT_FALSE(engine::Preferences(file).HasKey("music.status"));
}

// The leftover says 0 for music.status while the saved file says 1, so a load that picked up the
// temporary file could not pass. The save that follows must keep the loaded 1 and add sfx.status,
// which the last object checks from disk.
TEST(Preferences, ATornWriteLeavesTheLastSavedCopy)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "prefs.json";
    {
        engine::Preferences prefs(file);
        prefs.SetInt("music.status", 1);
        ASSERT_TRUE(prefs.Save());
    }
    // A crash in the middle of the next save leaves a half-written temporary file behind.
    WriteFile(dir.Path() / "prefs.json.tmp", "{\"music.status\": 0, \"sfx.sta");
    {
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("music.status"), 1);
        prefs.SetInt("sfx.status", 1);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.tmp")) << "the next save replaces the leftover";
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("music.status"), 1);
    EXPECT_EQ(prefs.GetInt("sfx.status"), 1);
}

TEST(Preferences, ADamagedFileIsSetAsideNotTrusted)
{
    struct Case
    {
        const char* Name;
        std::string Content;
    };
    // The binary case passes its length, 4, because its first byte is NUL and a plain C string
    // would end there, leaving an empty file. The nested case stays one byte under MaxFileBytes,
    // so that its depth and not its size is what gets it refused.
    const Case cases[] = {
        {"truncated", "{\"music.status\": 1, \"sfx"},
        {"not an object", "[1, 2, 3]"},
        {"binary garbage", std::string("\x00\xff\x13{", 4)},
        // A megabyte of "[": refused before a million nested arrays are built.
        {"nested a megabyte deep", std::string(engine::Preferences::MaxFileBytes - 1, '[')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempFolder dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteFile(file, c.Content);
        // The capture has to exist before the Preferences object, because the file is read and its
        // warnings are logged during construction.
        engine::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("music.status"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged"));
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.unreadable.json"), c.Content)
            << "the damaged copy is kept for inspection";
        // Once the damaged file is set aside, the object works as an empty store and may save
        // under the original name. Reading back 0 with a fallback of 9 proves that the value came
        // from the new file.
        prefs.SetInt("music.status", 0);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(engine::Preferences(file).GetInt("music.status", 9), 0);
    }
}

// Guards the nesting check against counting brackets inside a quoted text. The text also holds an
// escaped quote followed by two braces: a scan that took the escaped quote for the end of the text
// would count the braces as nesting and lose track of where the text stops.
TEST(Preferences, BracketsInsideATextAreNotNesting)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "prefs.json";
    const std::string brackets(1000, '[');
    // In the file the name reads as 1000 brackets, a backslash, a quote and two braces. The parsed
    // value drops the backslash and keeps the quote.
    WriteFile(file, "{\"name\": \"" + brackets + "\\\"{{\", \"music.status\": 0}");
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("name", ""), brackets + "\"{{");
    EXPECT_EQ(prefs.GetInt("music.status", 9), 0);
}

TEST(Preferences, DamagedCopiesAreNumberedAndNeverOverwritten)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "prefs.json";
    // Each round puts a new damaged file in place and opens it, so three copies are set aside one
    // after another. The first takes the plain name, and the next two take the suffixes -2 and -3.
    for (const std::string damaged : {"{first", "{second", "{third"})
    {
        WriteFile(file, damaged);
        engine::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("music.status"));
    }
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.unreadable.json"), "{first");
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.unreadable-2.json"), "{second");
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.unreadable-3.json"), "{third");
}

// When the file can be neither used nor moved away, the object keeps working in memory but must
// not save over it. Both cases expect the same warning ending, the same failed save and the same
// error, whatever the cause.
TEST(Preferences, AFileThatCannotBeReadOrSetAsideIsLeftAndNotWrittenOver)
{
    struct Case
    {
        const char* Name;
        std::function<void(const fs::path& dir)> Make; // makes dir/prefs.json as the game finds it
        const char* Says;
    };
    const Case cases[] = {
        {"damaged, and every name to set it aside under is taken",
         [](const fs::path& dir)
         {
             WriteFile(dir / "prefs.json", "{torn");
             WriteFile(dir / "prefs.unreadable.json", "old");
             // Takes the suffixes 2 to 1000, which with the plain name makes 1000 occupied names.
             // The later check for suffix 1001 shows that the numbering stops there instead of
             // searching on.
             for (int i = 2; i <= 1000; ++i)
                 WriteFile(dir / ("prefs.unreadable-" + std::to_string(i) + ".json"), "old");
         },
         "cannot be set aside"},
        {"not a file that can be read",
         [](const fs::path& dir) { fs::create_directories(dir / "prefs.json"); }, "not read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempFolder dir;
        const fs::path file = dir.Path() / "prefs.json";
        c.Make(dir.Path());
        engine::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Says));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "left as it is"));
        prefs.SetInt("music.status", 1);
        EXPECT_EQ(prefs.GetInt("music.status"), 1) << "play goes on with the value in memory";
        EXPECT_FALSE(prefs.Save());
        // Asked after the failed Save on purpose: the change is still not on disk, yet NeedsSave
        // must turn false so that a caller that polls it does not try again and log again.
        EXPECT_FALSE(prefs.NeedsSave()) << "one error, not one per frame";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not saved"));
        // In the second case a folder stands at this path, so there is content to compare in the
        // first case alone.
        if (fs::is_regular_file(file))
        {
            EXPECT_EQ(ReadFile(file), "{torn");
        }
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.unreadable-1001.json"));
    }
}

TEST(Preferences, EntriesOfOtherTypesAndOversizeValuesAreSkipped)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "prefs.json";
    // The entries a and b are usable. The other four are not: a fraction, a list, a number above
    // the 32-bit maximum of 2147483647, and null. That gives the count of 4 in the warning, with c
    // named as the first.
    WriteFile(file, R"({"a": 1, "b": "text", "c": 2.5, "d": [1], "e": 99999999999, "f": null})");
    engine::LogCapture log;
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(prefs.GetString("b"), "text");
    for (const char* key : {"c", "d", "e", "f"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "4 values ignored (first: \"c\")"));

    // One byte over the limit is refused outright: the key stays absent instead of holding a
    // shortened text.
    prefs.SetString("big", std::string(engine::Preferences::MaxStringBytes + 1, 'x'));
    EXPECT_FALSE(prefs.HasKey("big"));
}

TEST(Preferences, AHostileFileMakesOneWarningWithACountAndNoRawControlByte)
{
    // Shapes a damaged or planted file takes: many unusable values, keys that would act on the
    // terminal, keys past the length limit. Each file is told in one line, whatever its size.
    struct Case
    {
        const char* What;
        std::string Text;
        std::string Says;
    };
    // Each file also holds a good entry, ok, so the test shows that a usable value is still read
    // from among the refused ones.
    std::string many = "{\"ok\": 1";
    for (int i = 0; i < 70000; ++i) // some 800 KB, within the file's limit
        many += ",\"k" + std::to_string(i) + "\": []";
    many += "}";
    // The second key is escaped in the JSON and becomes real control bytes when parsed; the
    // warning must spell them out as printable text such as \x1B. The third has a valid number as
    // its value, so it is refused for its 300-character key alone, and the warning shows the first
    // 64 characters followed by dots.
    const std::vector<Case> cases = {
        {"seventy thousand lists", many, "70000 values ignored (first: \"k0\")"},
        {"a key that sets the terminal's title", "{\"ok\": 1, \"\\u001b]0;owned\\u0007\": null}",
         "1 value ignored (first: \"\\x1B]0;owned\\x07\")"},
        {"a key past the limit", "{\"ok\": 1, \"" + std::string(300, 'x') + "\": 2}",
         "1 value ignored (first: \"" + std::string(64, 'x') + "...\")"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempFolder dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteFile(file, c.Text);
        engine::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("ok"), 1);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Level, engine::LogLevel::Warning);
        EXPECT_NE(entries[0].Message.find(c.Says), std::string::npos) << entries[0].Message;
        EXPECT_NE(entries[0].Message.find(file.string()), std::string::npos) << "names the file";
        EXPECT_EQ(entries[0].Message.find('\x1b'), std::string::npos);
    }
}

TEST(Preferences, ListenerHearsEveryWrite)
{
    // An empty path gives preferences that live in memory only. Save then succeeds without a file.
    engine::Preferences prefs{fs::path()};
    std::vector<std::string> heard;
    // The listener gets the key and an optional value. An empty optional means the key was
    // deleted; otherwise the value holds either a 32-bit integer or a text, and the lambda turns
    // both into one line to compare.
    prefs.SetChangeListener(
        [&](std::string_view key, const std::optional<engine::Preferences::Value>& v)
        {
            heard.push_back(
                std::string(key) + "=" +
                (v ? (std::holds_alternative<std::int32_t>(*v) ? std::to_string(std::get<std::int32_t>(*v))
                                                               : std::get<std::string>(*v))
                   : std::string("deleted")));
        });
    prefs.SetInt("music.status", 0);
    prefs.SetInt("music.status", 0); // the same value is still a write the game made
    prefs.SetString("IdentifyKey", "x");
    prefs.DeleteAll();
    // DeleteAll reports one deletion for each key it held. IdentifyKey comes before music.status
    // although it was set later, so this expectation depends on the order in which the keys are
    // walked.
    EXPECT_EQ(heard, (std::vector<std::string>{"music.status=0", "music.status=0", "IdentifyKey=x",
                                               "IdentifyKey=deleted", "music.status=deleted"}));
    EXPECT_TRUE(prefs.Save()) << "in-memory preferences save to nowhere";
}

TEST(Resources, FoundByPathWithoutExtension)
{
    TempFolder dir;
    WriteFile(dir.Path() / "Levels" / "BeginnerLevels.yaml", "levels: []\n");
    WriteFile(dir.Path() / "Jsons" / "TableConfig.json", "{\"tables\": []}");
    WriteFile(dir.Path() / "Notes" / "readme", "plain");
    engine::Resources resources(dir.Path());

    EXPECT_EQ(resources.LoadText("Levels/BeginnerLevels"), "levels: []\n");
    EXPECT_EQ(resources.LoadText("Jsons/TableConfig"), "{\"tables\": []}");
    EXPECT_EQ(resources.LoadText("Notes/readme"), "plain");

    // Capturing starts after the successful loads, so the count of errors covers just the two
    // failed lookups. The second of them names a file that does exist, but with its extension.
    engine::LogCapture log;
    EXPECT_FALSE(resources.LoadText("Jsons/GameConfigTable")) << "missing";
    EXPECT_FALSE(resources.LoadText("Levels/BeginnerLevels.yaml")) << "the extension is not part of the path";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "a missing resource is the caller's to report";
}

TEST(Resources, AShippedTextPastTheLimitIsAnErrorNamingTheFileAndTheLimit)
{
    TempFolder dir;
    const fs::path pack = dir.Path() / "Levels" / "BeginnerLevels.yaml";
    // One byte past the limit. Unlike a missing resource, which is left to the caller, a file that
    // exists but is too large must log exactly one error.
    WriteFile(pack, std::string(engine::Resources::MaxTextBytes + 1, '#'));
    engine::Resources resources(dir.Path());
    engine::LogCapture log;
    EXPECT_FALSE(resources.LoadText("Levels/BeginnerLevels"));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Level, engine::LogLevel::Error);
    EXPECT_NE(entries[0].Message.find(pack.string()), std::string::npos) << entries[0].Message;
    // The limit is spelled out here and not derived from MaxTextBytes, so changing the constant
    // means changing this text too.
    EXPECT_NE(entries[0].Message.find("at most 16 MB"), std::string::npos) << entries[0].Message;
}

TEST(Resources, PathsCannotLeaveTheAssetsFolder)
{
    TempFolder dir;
    WriteFile(dir.Path() / "assets" / "Jsons" / "A.json", "{}");
    // Placed beside the assets folder, so that a path climbing out with .. would lead to a real
    // file.
    WriteFile(dir.Path() / "secret.txt", "keep out");
    engine::Resources resources(dir.Path() / "assets");
    engine::LogCapture log;
    for (const std::string path :
         {"../secret", "Jsons/../../secret", "/etc/passwd", "Jsons//A", "Jsons\\A", "./Jsons/A", ""})
    {
        EXPECT_FALSE(engine::Resources::IsValidPath(path)) << path;
        EXPECT_FALSE(resources.LoadText(path)) << path;
    }
    EXPECT_TRUE(resources.LoadText("Jsons/A"));
}

TEST(Resources, ClipsComeFromTheRegistryOrTheProvider)
{
    engine::Resources resources{fs::path()};
    int made = 0;
    // The provider returns null for a path it does not know, which LoadClip passes on as no clip.
    // The counter rises only when a clip is really made.
    resources.SetClipProvider(
        [&](std::string_view path) -> std::shared_ptr<const engine::AudioClip>
        {
            if (path != "Audio/Beep") return nullptr;
            ++made;
            return std::make_shared<engine::AudioClip>("Beep", 8000, 1, std::vector<std::int16_t>(80, 1000));
        });
    const auto first = resources.LoadClip("Audio/Beep");
    ASSERT_TRUE(first);
    // Compares the shared pointers, so it asks for the very same clip and not an equal one.
    EXPECT_EQ(resources.LoadClip("Audio/Beep"), first);
    EXPECT_EQ(made, 1) << "made once, then kept";
    EXPECT_FALSE(resources.LoadClip("Audio/Nothing"));
}

TEST(DeviceIdentifier, MadeOnceAndKept)
{
    TempFolder dir;
    const std::string id = engine::DeviceId::LoadOrCreate(dir.Path());
    EXPECT_TRUE(engine::DeviceId::IsValid(id)) << id;
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(dir.Path()), id);
    EXPECT_NE(engine::DeviceId::Generate(), id);

    // Overwrites the stored identifier with invalid text. LoadOrCreate must then make a new one
    // and store it, which the second call shows by returning the same value.
    WriteFile(dir.Path() / engine::DeviceId::FileName, "not an id");
    engine::LogCapture log;
    const std::string fresh = engine::DeviceId::LoadOrCreate(dir.Path());
    EXPECT_TRUE(engine::DeviceId::IsValid(fresh));
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(dir.Path()), fresh);
}

TEST(AnalyticsEvents, AppendedAsJsonLines)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "analytics.jsonl";
    engine::Analytics analytics(file);
    ASSERT_TRUE(analytics.CustomEvent("quorlet.level.complete", {{"level.name", std::string("Level 1")},
                                                                 {"level.moves", std::int64_t{12}},
                                                                 {"level.movesBestScore", std::int64_t{0}},
                                                                 {"level.timeElapsed", 31.5},
                                                                 {"level.winCount", std::int64_t{0}}}));
    // A crash once tore the last line; the next event still gets a line of its own.
    std::ofstream(file, std::ios::app) << "{\"event\":\"tor";
    // The torn text has no line end, so the writer has to add one before its own event. The file
    // then holds three lines: the first event, the torn text unchanged, and reset3.
    ASSERT_TRUE(analytics.CustomEvent("reset3"));

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "quorlet.level.complete");
    EXPECT_EQ(first["values"]["level.moves"], 12);
    EXPECT_EQ(first["values"]["level.timeElapsed"], 31.5);
    EXPECT_EQ(first["values"]["level.name"], "Level 1");
    EXPECT_EQ(lines[1], "{\"event\":\"tor");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "reset3");
}

TEST(AnalyticsEvents, AFullFileBecomesThePreviousOneAndTheNewestEventsAreKept)
{
    TempFolder dir;
    const fs::path file = dir.Path() / "analytics.jsonl";
    // Room for a few lines only, so that the file fills up twice.
    engine::Analytics analytics(file, 200);
    // The events are numbered in order, so the last names in the two files show whether anything
    // was lost where one file gave way to the next.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(analytics.CustomEvent("clicklv" + std::to_string(i)));

    // Parses each line in full, so a line cut in two by the change of files would throw and fail
    // the test.
    auto read = [](const fs::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line)["event"]);
        return events;
    };
    const std::vector<std::string> current = read(file);
    const std::vector<std::string> previous = read(analytics.PreviousFile());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    // The newest event is in the current file, and the previous file ends right before it starts.
    EXPECT_EQ(current.back(), "clicklv11");
    // If the current file holds three events, 9, 10 and 11, the previous one must end with 11 - 3
    // = 8.
    EXPECT_EQ(previous.back(), "clicklv" + std::to_string(11 - static_cast<int>(current.size())));
    // A file may pass its limit of 200 bytes by part of a line, so the check allows 100 bytes
    // more.
    EXPECT_LT(fs::file_size(file), 200u + 100u);
    EXPECT_LT(fs::file_size(analytics.PreviousFile()), 200u + 100u);
}

// The assets folder is found at run time: the option, the environment, beside the executable,
// then the installed data folder; a folder that is not there is passed over.
TEST(AssetsFolderChoice, OptionThenEnvironmentThenBesideTheExecutableThenInstalled)
{
    TempFolder dir;
    const char* saved = std::getenv("QUORLET_ASSETS_DIR");
    // The value is copied at once because changing the environment may invalidate the pointer from
    // getenv. Afterwards the pointer serves only to tell whether the variable was set.
    const std::string keep = saved ? saved : "";
    ::unsetenv("QUORLET_ASSETS_DIR");
    engine::RunOptions options;
    options.Game.FolderName = "lattice";
    options.ExecutableDir = dir.Path() / "prefix" / "bin";
    fs::create_directories(options.ExecutableDir);
    EXPECT_EQ(engine::FindAssetsFolder(options), fs::path("assets")) << "nothing there: the working folder";

    // The installed place is found from the executable's folder: from prefix/bin to prefix/share,
    // then the game's folder name, then assets.
    const fs::path installed = dir.Path() / "prefix" / "share" / "lattice" / "assets";
    fs::create_directories(installed);
    // From here each step adds a place of higher rank while the lower ones remain, so each
    // expectation proves the precedence and not just that a folder was found.
    EXPECT_EQ(engine::FindAssetsFolder(options), installed);
    fs::create_directories(options.ExecutableDir / "assets");
    EXPECT_EQ(engine::FindAssetsFolder(options), options.ExecutableDir / "assets");
    ::setenv("QUORLET_ASSETS_DIR", "/from/env", 1);
    // The test never creates this folder or the one given as an option. Both are expected back as
    // given, whereas the places beside the executable and under share count once they exist.
    EXPECT_EQ(engine::FindAssetsFolder(options), fs::path("/from/env"));
    options.AssetsDir = "/from/option";
    EXPECT_EQ(engine::FindAssetsFolder(options), fs::path("/from/option"));
    ::unsetenv("QUORLET_ASSETS_DIR");
    // The checks in this test are EXPECT and not ASSERT, so a failed one still lets the
    // environment be restored for the tests that follow.
    if (saved) ::setenv("QUORLET_ASSETS_DIR", keep.c_str(), 1);
}

TEST(AssetsFolderChoice, TheExecutablesFolderComesFromItsNameOrThePath)
{
    TempFolder dir;
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    // An empty file without execute permission, so the search along PATH has to go by the file's
    // presence.
    WriteFile(bin / "lattice", "");
    fs::create_directory_symlink(bin, dir.Path() / "link");
    // A name with a folder in it is resolved directly. The expected side is made canonical too,
    // since the temporary folder may itself be reached through a link.
    EXPECT_EQ(engine::ExecutableFolder((bin / "lattice").c_str()), fs::canonical(bin));
    EXPECT_EQ(engine::ExecutableFolder((dir.Path() / "link" / "lattice").c_str()), fs::canonical(bin))
        << "links are followed to the real folder";
    const char* path = std::getenv("PATH");
    const std::string keep = path ? path : "";
    ::setenv("PATH", ("/nonexistent:" + bin.string()).c_str(), 1);
    // PATH begins with a folder that does not exist, so the search has to go on to the next entry.
    // A name found nowhere gives an empty path, as do an empty name and a null one.
    EXPECT_EQ(engine::ExecutableFolder("lattice"), fs::canonical(bin));
    EXPECT_EQ(engine::ExecutableFolder("no-such-program"), fs::path());
    ::setenv("PATH", keep.c_str(), 1);
    EXPECT_EQ(engine::ExecutableFolder(""), fs::path());
    EXPECT_EQ(engine::ExecutableFolder(nullptr), fs::path());
}

TEST(DataFolderChoice, CommandLineThenEnvironmentThenDefault)
{
    const char* saved = std::getenv(engine::DataFolder::EnvironmentVariable);
    const std::string keep = saved ? saved : "";
    ::setenv(engine::DataFolder::EnvironmentVariable, "/tmp/from-env", 1);
    // The variable is set during this call, so the result shows the command line winning over it.
    // With an empty command line the variable is used, and once it is unset the default for the
    // game applies.
    EXPECT_EQ(engine::DataFolder::Resolve("/tmp/from-cli", {}), fs::path("/tmp/from-cli"));
    EXPECT_EQ(engine::DataFolder::Resolve({}, {}), fs::path("/tmp/from-env"));
    ::unsetenv(engine::DataFolder::EnvironmentVariable);
    engine::GameIdentity game;
    game.FolderName = "lattice";
    EXPECT_EQ(engine::DataFolder::Resolve({}, game), engine::DataFolder::Default(game));
    EXPECT_EQ(engine::DataFolder::Default(game).filename(), "lattice") << "the folder is named by the game";
    if (saved) ::setenv(engine::DataFolder::EnvironmentVariable, keep.c_str(), 1);

    TempFolder dir;
    // Prepare returns nothing on success and a message on failure. Here even the parent of the
    // wanted folder is missing, and that must not count as an error; a regular file in the
    // folder's place must.
    EXPECT_EQ(engine::DataFolder::Prepare(dir.Path() / "a" / "b"), std::nullopt);
    WriteFile(dir.Path() / "file", "x");
    const auto failure = engine::DataFolder::Prepare(dir.Path() / "file");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("cannot be used"), std::string::npos);
}

TEST(SafeFiles, ReadIsBoundedAndWriteReplacesWhole)
{
    TempFolder dir;
    const std::string file = (dir.Path() / "f.txt").string();
    // The result has two layers: the outer one tells an error from a successful look, the inner
    // one is empty when there is no file. Read has no such inner layer and treats a missing file
    // as an error.
    auto read = Base::SafeFile::ReadIfExists(file, 10);
    ASSERT_TRUE(read) << "missing is told apart from unreadable";
    EXPECT_EQ(*read, std::nullopt);
    EXPECT_FALSE(Base::SafeFile::Read(file, 10));
    // The text is 13 bytes long. A limit of 10 refuses it as a whole instead of returning a part,
    // and a limit of 100 returns all of it.
    ASSERT_EQ(Base::SafeFile::Write(file, "0123456789abc"), std::nullopt);
    read = Base::SafeFile::ReadIfExists(file, 10);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find("larger than 10 bytes"), std::string::npos) << read.Error();
    EXPECT_EQ(*Base::SafeFile::Read(file, 100), "0123456789abc");
    // Write does not create missing parent folders, so this returns an error.
    EXPECT_NE(Base::SafeFile::Write((dir.Path() / "no" / "such" / "f").string(), "x"), std::nullopt);
}

TEST(SafeFiles, AppendLineMendsATornLastLineAndTellsTheHook)
{
    TempFolder dir;
    const std::string file = (dir.Path() / "queue.jsonl").string();
    std::vector<std::string> written;
    Base::SafeFile::SetAfterWrite([&](const std::string& path) { written.push_back(path); });
    // Leaves one whole line and one torn line without a line end. Replace goes through the
    // temporary path it is given, which must be gone afterwards.
    ASSERT_EQ(Base::SafeFile::Replace(file, file + ".tmp", "{\"a\":1}\n{\"torn"), std::nullopt);
    ASSERT_EQ(Base::SafeFile::AppendLine(file, "{\"b\":2}"), std::nullopt);
    // The hook is shared by all writes and captures a local list, so it is cleared before that
    // list goes out of scope.
    Base::SafeFile::SetAfterWrite(nullptr);
    EXPECT_EQ(*Base::SafeFile::Read(file, 1000), "{\"a\":1}\n{\"torn\n{\"b\":2}\n");
    // One report for each of the two calls, both with the final path: the temporary file is not
    // reported, nor is the added line end reported as a write of its own.
    EXPECT_EQ(written, (std::vector<std::string>{file, file}));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(CommandLine, OptionsAndTheirErrors)
{
    struct Case
    {
        std::vector<const char*> Args;
        bool Ok;
        const char* Message; // part of the error
    };
    // The first argument stands for the program's name and is skipped by the parser. Values are
    // accepted both as the next argument and after an equals sign. In the case with -1 the dash
    // does not make it an option: it is taken as the value and refused as a number.
    const Case cases[] = {
        {{"q", "--headless", "--input", "s.txt", "--frames", "90", "--data", "d", "--events", "e.jsonl"},
         true,
         ""},
        {{"q", "--frames=10", "--size", "360x640", "--dpi", "320", "--frame-time", "0.02"}, true, ""},
        {{"q", "--screenshot", "out.png"}, true, ""},
        {{"q", "--frames"}, false, "needs a value"},
        {{"q", "--frames", "ten"}, false, "whole number"},
        {{"q", "--frames", "-1"}, false, "whole number"},
        {{"q", "--size", "720"}, false, "WIDTHxHEIGHT"},
        {{"q", "--dpi", "0"}, false, "density"},
        {{"q", "--headless", "--screenshot", "x.png"}, false, "cannot be combined"},
        {{"q", "--headless=yes"}, false, "takes no value"},
        {{"q", "--fly"}, false, "unknown option"},
        {{"q", "--reduced-motion", "--haptics"}, true, ""},
        {{"q", "--reduced-motion=1"}, false, "takes no value"},
    };
    for (const Case& c : cases)
    {
        // New options for each case, so nothing set by one command line can carry over into the
        // next.
        engine::RunOptions options;
        bool help = false;
        const std::string error =
            engine::ParseRunOptions(static_cast<int>(c.Args.size()), c.Args.data(), options, help);
        // The failure text reads the second argument, so each case needs at least two.
        EXPECT_EQ(error.empty(), c.Ok) << c.Args[1] << ": " << error;
        if (!c.Ok)
        {
            EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        }
    }

    engine::RunOptions options;
    bool help = false;
    const char* args[] = {"q",      "--headless", "--input",  "s.txt",   "--frames",      "90",
                          "--data", "d",          "--events", "e.jsonl", "--size=360x640"};
    // The count must match the array, which has 11 entries because the size and its value share
    // one.
    ASSERT_EQ(engine::ParseRunOptions(11, args, options, help), "");
    EXPECT_EQ(options.RunMode, engine::RunOptions::Mode::Headless);
    EXPECT_EQ(options.InputScript, fs::path("s.txt"));
    EXPECT_EQ(options.Frames, 90);
    EXPECT_EQ(options.DataDir, fs::path("d"));
    EXPECT_EQ(options.EventsFile, fs::path("e.jsonl"));
    EXPECT_EQ(options.Width, 360);
    EXPECT_EQ(options.Height, 640);
    EXPECT_FALSE(options.ReducedMotion);
    EXPECT_FALSE(options.Haptics);
    const char* comfort[] = {"q", "--reduced-motion", "--haptics"};
    ASSERT_EQ(engine::ParseRunOptions(3, comfort, options, help), "");
    EXPECT_TRUE(options.ReducedMotion);
    EXPECT_TRUE(options.Haptics);
    const char* helpArgs[] = {"q", "--help"};
    EXPECT_EQ(engine::ParseRunOptions(2, helpArgs, options, help), "");
    EXPECT_TRUE(help);
}

} // namespace
