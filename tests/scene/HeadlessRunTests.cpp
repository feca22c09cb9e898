// The headless platform running the game from a script, as tools and tests run it: the event
// log, the recorded sounds, the data folder across runs, the same log for the same script, and
// the reports of an unusable data folder or script. The designer's level scene, which records
// every gesture it hears, shows that gestures made inside slow frames keep their own timing.

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/runtime/Application.h"
#include "game/GameScene.h"
#include "level/LevelScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

using TestSupport::TempFolder;

platform::headless::InputScript Script(const std::string& text)
{
    auto script = platform::headless::InputScript::Parse(text);
    EXPECT_TRUE(script) << script.Error();
    return script ? *script : platform::headless::InputScript{};
}

std::vector<json> ReadLines(const fs::path& file)
{
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

std::vector<json> OfType(const std::vector<json>& log, const std::string& type)
{
    std::vector<json> out;
    for (const json& e : log)
        if (e["type"] == type) out.push_back(e);
    return out;
}

engine::RunOptions Options(const TempFolder& dir)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.EventsFile = dir.Path() / "events.jsonl";
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
    return options;
}

void Game(engine::Engine& engine)
{
    app::game::BuildGameScene(engine);
}

const char* const GameScript = R"(
wait-idle
swipe-node 2 0 Right          # the first level's tutorial pull
wait-idle
tap 360 640                   # a tap on a board in play does nothing
wait 0.3
swipe 100 100 400 100 1.5     # too slow for a swipe
wait 0.3
key escape                    # the back key quits
)";

TEST(HeadlessRun, ScriptedGameIsRecordedInTheEventLog)
{
    TempFolder dir;
    platform::headless::HeadlessRunner runner(Options(dir));
    ASSERT_TRUE(runner.Start(Game, Script(GameScript))) << runner.Error();
    const std::int64_t frames = runner.Run();
    runner.Finish();

    const std::vector<json> log = ReadLines(dir.Path() / "events.jsonl");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front()["type"], "start");
    EXPECT_EQ(log.back()["type"], "end");
    // The back key stops the run in its own frame, before the default end a second later.
    const auto quits = OfType(log, "quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0]["frame"], frames);
    EXPECT_TRUE(OfType(log, "error").empty());

    const auto moves = OfType(log, "move");
    ASSERT_EQ(moves.size(), 1u) << "the slow swipe is no swipe";
    EXPECT_EQ(moves[0]["kind"], "pull");
    EXPECT_EQ(moves[0]["direction"], "Right");
    EXPECT_EQ(moves[0]["accepted"], true);

    // The music from 32 s in, looping, then the board's sounds; the pull's among them.
    const auto sounds = OfType(log, "sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["clip"], "Ambient02");
    EXPECT_EQ(sounds[0]["loop"], true);
    EXPECT_EQ(sounds[0]["startTime"], 32.0);
    const auto pull =
        std::find_if(sounds.begin(), sounds.end(), [](const json& s) { return s["clip"] == "MovePullMid"; });
    ASSERT_NE(pull, sounds.end());
    EXPECT_NEAR((*pull)["volume"].get<double>(), 0.3, 1e-6);

    // The in-memory log and the recorder agree with the file.
    engine::Application& app = runner.GetRuntime().App();
    EXPECT_EQ(app.Events().Entries().size(), log.size());
    const auto& recorder = dynamic_cast<engine::RecordingAudioBackend&>(app.Audio().Backend());
    ASSERT_EQ(recorder.Voices().size(), sounds.size());
    EXPECT_FLOAT_EQ(recorder.Voices()[0].Volume, 0.2f) << "the music faded in to 0.2 over 3 s";

    // What the data folder keeps.
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "prefs.json"));
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "SavedLevels.yaml"));
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "device-id"));
}

TEST(HeadlessRun, ProgressAndDeviceIdCarryOverToTheNextRun)
{
    TempFolder dir;
    std::string deviceId;
    std::vector<std::string> kinds;
    for (int run = 1; run <= 2; ++run)
    {
        platform::headless::HeadlessRunner runner(Options(dir));
        ASSERT_TRUE(runner.Start(Game, Script("wait-idle\nswipe-node 2 0 Right\nwait-idle\n")));
        runner.Run();
        runner.Finish();
        engine::Application& app = runner.GetRuntime().App();
        for (const json& e : app.Events().Entries())
            if (e["type"] == "move") kinds.push_back(e["kind"]);
        if (run == 1)
            deviceId = app.DeviceUniqueIdentifier();
        else
            EXPECT_EQ(app.DeviceUniqueIdentifier(), deviceId);
    }
    // The arc pulled in the first run is still held in the second: the same swipe pushes it.
    EXPECT_EQ(kinds, (std::vector<std::string>{"pull", "push"}));
}

TEST(HeadlessRun, SameScriptSameLog)
{
    std::vector<std::string> runs;
    for (int i = 0; i < 2; ++i)
    {
        TempFolder dir;
        engine::RunOptions options = Options(dir);
        options.Frames = 240;
        platform::headless::HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(Game, Script("wait 2\nswipe-node 2 0 Right\nwait 0.2\nswipe-node 2 0 Left\n"
                                              "tap 360 640\ntap-object LevelSelect\n")));
        runner.Run();
        runner.Finish();
        std::string text;
        for (json e : runner.GetRuntime().App().Events().Entries())
        {
            // Only the moment a background save finishes depends on the machine, and the player
            // identifier on the device's (a fresh data folder is a fresh device).
            if (e["type"] == "start" || e["type"] == "save") continue;
            if (e["type"] == "pref" && e["key"] == "IdentifyKey") e["value"] = "(device)";
            text += e.dump() + "\n";
        }
        runs.push_back(text);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0].find("\"mode\":\"list\""), std::string::npos);
}

TEST(HeadlessRun, UnusableDataFolderOrScriptIsReported)
{
    TempFolder dir;
    {
        std::ofstream(dir.Path() / "file") << "x";
        engine::RunOptions options = Options(dir);
        options.DataDir = dir.Path() / "file";
        platform::headless::HeadlessRunner runner(options);
        EXPECT_FALSE(runner.Start(Game));
        EXPECT_NE(runner.Error().find("cannot be used"), std::string::npos) << runner.Error();
    }
    {
        engine::RunOptions options = Options(dir);
        options.InputScript = dir.Path() / "missing.txt";
        platform::headless::HeadlessRunner runner(options);
        EXPECT_FALSE(runner.Start(Game));
        EXPECT_NE(runner.Error().find("does not exist"), std::string::npos) << runner.Error();
    }
}

TEST(HeadlessRun, GesturesInsideSlowFramesKeepTheirOwnTiming)
{
    // Two-second frames, as on a device that stalls: each gesture below is made and finished
    // between two frames. The quick ones count; the slow swipe takes longer than the
    // recogniser's one second even though all of it reaches the game in one frame.
    TempFolder dir;
    engine::RunOptions options = Options(dir);
    options.FrameTime = 2.0;
    platform::headless::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::BuildLevelScene(e, 0); }, Script(R"(
wait 0.1
swipe 200 600 520 620 0.2     # right
wait 0.1
tap 360 640
at 2.1
swipe 100 100 400 100 1.5     # too slow for a swipe
at 4.1
swipe 360 900 380 400 0.1     # down
)"))) << runner.Error();
    runner.Run();
    runner.Finish();

    std::vector<std::string> heard;
    for (const json& g : OfType(ReadLines(dir.Path() / "events.jsonl"), "gesture"))
        heard.push_back(g["kind"] == "swipe" ? g["direction"].get<std::string>()
                                             : g["kind"].get<std::string>());
    EXPECT_EQ(heard, (std::vector<std::string>{"Right", "tap", "Down"}));
}

} // namespace
