// One game at a time on a data folder: the lock, and what a second game started on a folder
// that another one holds does (reads, writes nothing, says so once).

#include "engine/log/LogCapture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/DeviceId.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using engine::DataFolderLock;
using TestSupport::TempFolder;

// Binary mode keeps each byte, line endings included, so the comparisons below are exact. A file
// that cannot be opened gives an empty string, which fails against any text a test expects.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next line runs. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DataFolderLock, OneHolderAtATimeAndFreedWhenItGoes)
{
    TempFolder dir;
    {
        const DataFolderLock first(dir.Path());
        EXPECT_EQ(first.GetState(), DataFolderLock::State::Held);
        // Both locks live in one process, so the lock has to tell two holders apart even there,
        // not just two processes.
        const DataFolderLock second(dir.Path());
        EXPECT_EQ(second.GetState(), DataFolderLock::State::InUse);
        EXPECT_FALSE(second.MayWrite());
    }
    const DataFolderLock after(dir.Path());
    EXPECT_EQ(after.GetState(), DataFolderLock::State::Held) << "the first holder's end frees the folder";
}

TEST(DataFolderLock, ALinkOrAFolderInTheLockFilesPlace)
{
    TempFolder dir;
    // A planted link is not followed: it goes, and the lock file is made anew.
    WriteAll(dir.Path() / "outside.txt", "not ours\n");
    fs::create_directory(dir.Path() / "data");
    // The link is planted before the lock is taken. Writing through it would change outside.txt,
    // which is why that file's text is compared afterwards.
    fs::create_symlink(dir.Path() / "outside.txt", dir.Path() / "data" / DataFolderLock::FileName);
    {
        const DataFolderLock lock(dir.Path() / "data");
        EXPECT_EQ(lock.GetState(), DataFolderLock::State::Held);
        EXPECT_FALSE(fs::is_symlink(dir.Path() / "data" / DataFolderLock::FileName));
        EXPECT_EQ(ReadAll(dir.Path() / "outside.txt"), "not ours\n");
    }
    // Something that cannot be locked: the folder is used without a lock, and says why.
    fs::create_directory(dir.Path() / "other");
    // A folder under the lock file's name cannot serve as the lock file. The result is Unlocked,
    // not InUse: nobody else is known to hold the folder, so writing stays allowed.
    fs::create_directory(dir.Path() / "other" / DataFolderLock::FileName);
    const DataFolderLock unlocked(dir.Path() / "other");
    EXPECT_EQ(unlocked.GetState(), DataFolderLock::State::Unlocked);
    EXPECT_TRUE(unlocked.MayWrite());
    EXPECT_NE(unlocked.Problem().find(DataFolderLock::FileName), std::string::npos) << unlocked.Problem();
}

TEST(DataFolderLock, ASecondGameReadsTheFolderWritesNothingAndSaysSoOnce)
{
    TempFolder dir;
    const std::string prefs = "{\n \"music.status\": 1\n}\n";
    // The newline is part of the stored file but not of the identifier, so the check on the
    // application's value adds it back.
    const std::string deviceId = engine::DeviceId::Generate() + "\n";
    const std::string log = "[info] the first game's log\n";
    WriteAll(dir.Path() / "prefs.json", prefs);
    WriteAll(dir.Path() / "device-id", deviceId);
    WriteAll(dir.Path() / "quorlet.log", log);
    // This lock must be taken before the runtime is built and outlive it; otherwise the runtime
    // would find the folder free.
    const DataFolderLock firstGame(dir.Path());
    ASSERT_EQ(firstGame.GetState(), DataFolderLock::State::Held);

    const engine::LogCapture quiet;
    engine::RunOptions options;
    // A runtime with this folder name logs to quorlet.log in its data folder, so the log seeded
    // above is the very file it would write.
    options.Game.FolderName = "quorlet";
    options.DataDir = dir.Path();
    const auto second = TestSupport::NewRuntime(options);
    engine::Application& app = second->App();
    EXPECT_FALSE(app.MayWriteData());
    // What is there is read.
    EXPECT_EQ(app.Prefs().GetInt("music.status"), 1);
    EXPECT_EQ(app.DeviceUniqueIdentifier() + "\n", deviceId);
    // Nothing is written: preferences, analytics, the log.
    app.Prefs().SetInt("sfx.status", 1);
    EXPECT_FALSE(app.Prefs().Save());
    // The event is accepted although it cannot be stored: the caller sees success, and
    // analytics.jsonl must still be missing at the end.
    EXPECT_TRUE(app.GetAnalytics().CustomEvent("clicklv0"));
    // The frames and the shutdown come before the files are compared, so that a write delayed to
    // either of them would be noticed too.
    for (int i = 0; i < 3; ++i)
        second->Frame(1.0 / 60.0);
    second->Shutdown();
    EXPECT_EQ(ReadAll(dir.Path() / "prefs.json"), prefs);
    EXPECT_EQ(ReadAll(dir.Path() / "device-id"), deviceId);
    EXPECT_EQ(ReadAll(dir.Path() / "quorlet.log"), log);
    EXPECT_FALSE(fs::exists(dir.Path() / "analytics.jsonl"));

    int notices = 0;
    int saves = 0;
    int warnings = 0;
    for (const auto& e : app.Events().Entries())
    {
        // Each match adds 1, as true counts as 1. The type is tested first because the entry is
        // const, and looking up a key it lacks is undefined; the && stops before that.
        notices += e["type"] == "notice" && e["id"] == engine::Application::DataFolderInUseNotice;
        saves += e["type"] == "prefs.save";
        warnings += e["type"] == "log" && e["message"] == engine::Application::DataFolderInUseText;
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(warnings, 1) << "said once in the log";
    EXPECT_EQ(saves, 0) << "no save is tried, so none fails";
    ASSERT_EQ(app.Notices().size(), 1u);
}

TEST(DataFolderLock, ASecondGameWithoutADeviceIdKeepsAFreshOneForItsRun)
{
    TempFolder dir;
    const DataFolderLock firstGame(dir.Path());
    // Passing false forbids storing the identifier: a valid one still comes back, but no device-id
    // file appears.
    const std::string id = engine::DeviceId::LoadOrCreate(dir.Path(), false);
    EXPECT_TRUE(engine::DeviceId::IsValid(id));
    EXPECT_FALSE(fs::exists(dir.Path() / "device-id"));
}

} // namespace
