// The demo scene on the headless platform: scripted swipes, taps and the back key, checked
// through the event log, the saved preferences and the sounds recorded.

#include "demo/DemoScene.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/runtime/Application.h"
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

// A script that does not parse is reported with EXPECT, since gtest's ASSERT macros need a
// function returning void. The caller then gets an empty script, so the test goes on and is
// already marked as failed.
platform::headless::InputScript Script(const std::string& text)
{
    std::string error;
    auto script = platform::headless::InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : platform::headless::InputScript{};
}

// Reads one JSON document per line. A malformed or blank line makes json::parse throw, which fails
// the test, while a file that cannot be opened gives an empty list, so callers check for that
// themselves.
std::vector<json> ReadLines(const fs::path& file)
{
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

// Keeps the order of the log, so indices into the result follow the order in which the events were
// written. Every entry needs a "type" key, because operator[] on a const json must find it.
std::vector<json> OfType(const std::vector<json>& log, const std::string& type)
{
    std::vector<json> out;
    for (const json& e : log)
        if (e["type"] == type) out.push_back(e);
    return out;
}

// Everything a run writes goes below the given folder: two runs on the same TempFolder share their
// data, and two on different ones share nothing.
engine::RunOptions Options(const TempFolder& dir)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.EventsFile = dir.Path() / "events.jsonl";
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
    return options;
}

// Directions follow from y growing upwards, so 900 to 400 is down. The waits and timed swipes add
// up to 3.85 s, which puts the back key close to the 3.9 s the test expects. The two-finger part
// moves both touches by the same 200 pixels.
const char* const DemoScript = R"(
wait 0.5
swipe 200 600 520 620 0.2     # right
wait 0.3
tap 360 640
wait 0.3
swipe 360 900 380 400 0.25    # down
wait 0.2
down 1 300 300                # two fingers swiping left together
down 2 360 300
wait 0.05
move 1 200 300
move 2 260 300
wait 0.05
move 1 100 300
move 2 160 300
up 2 160 300
up 1 100 300
wait 0.2
swipe 100 100 400 100 1.5     # too slow for a swipe
wait 0.3
key escape                    # the back key quits
)";

TEST(DemoScene, ScriptedRunIsRecordedInTheEventLog)
{
    TempFolder dir;
    platform::headless::HeadlessRunner runner(Options(dir));
    ASSERT_TRUE(runner.Start(demo::BuildDemoScene, Script(DemoScript))) << runner.Error();
    const std::int64_t frames = runner.Run();
    runner.Finish();

    // The back key at 3.9 s stops the run in that frame, before the default end a second later.
    EXPECT_LT(frames, runner.FramesToRun());
    // 3.9 s at 60 frames a second is 234 frames; 232 to 236 pass.
    EXPECT_NEAR(static_cast<double>(frames), 3.9 * 60.0, 2.0);

    const std::vector<json> log = ReadLines(dir.Path() / "events.jsonl");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front()["type"], "start");
    EXPECT_EQ(log.back()["type"], "end");

    const auto gestures = OfType(log, "gesture");
    std::vector<std::string> heard;
    // A swipe is listed by its direction and anything else by its kind, so one comparison checks
    // the recognised gestures and their order. The slow drag must add no entry between "Left" and
    // the end.
    for (const json& g : gestures)
        heard.push_back(g["kind"] == "swipe" ? g["direction"].get<std::string>()
                                             : g["kind"].get<std::string>());
    EXPECT_EQ(heard, (std::vector<std::string>{"Right", "tap", "Down", "Left"}));
    // The two fingers moving together make one gesture with two touches, not two swipes.
    EXPECT_EQ(gestures[3]["touches"], 2);
    EXPECT_EQ(gestures[0]["start"], json::array({200.0, 600.0}));
    EXPECT_EQ(gestures[0]["end"], json::array({520.0, 620.0}));

    // Sounds: the music from 32 s in, looping; a pluck per swipe and a click for the tap.
    const auto sounds = OfType(log, "sound");
    // One music track, three swipes and one tap make five. This is an ASSERT because the lines
    // below index into the list.
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[0]["clip"], "Ambient02");
    EXPECT_EQ(sounds[0]["loop"], true);
    EXPECT_EQ(sounds[0]["startTime"], 32.0);
    EXPECT_EQ(sounds[1]["clip"], "MovePullHigh");
    // A tolerance is needed if the volume is held as a float: 0.3f widened to double is about
    // 0.30000001.
    EXPECT_NEAR(sounds[1]["volume"].get<double>(), 0.3, 1e-6);
    EXPECT_EQ(sounds[2]["clip"], "MenuSelect");

    // Every swipe counts in a preference and an analytics event.
    const auto prefs = OfType(log, "pref");
    // One write per swipe. The temporary folder starts without saved preferences, so the last
    // value equals the number of swipes in this run.
    ASSERT_EQ(prefs.size(), 3u);
    EXPECT_EQ(prefs.back()["key"], "demo.swipes");
    EXPECT_EQ(prefs.back()["value"], 3);
    const auto analytics = OfType(log, "analytics");
    ASSERT_EQ(analytics.size(), 3u);
    EXPECT_EQ(analytics[2]["event"], "demo.swipe");
    EXPECT_EQ(analytics[2]["values"]["direction"], "Left");

    // The quit, and the log lines the scene wrote, in the order things happened.
    const auto quits = OfType(log, "quit");
    ASSERT_EQ(quits.size(), 1u);
    std::vector<std::string> messages;
    for (const json& e : OfType(log, "log"))
        messages.push_back(e["message"]);
    EXPECT_EQ(messages, (std::vector<std::string>{"Demo: swipe Right", "Demo: tap", "Demo: swipe Down",
                                                  "Demo: swipe Left", "Demo: back key, quitting"}));

    // The in-memory log and the recorder agree with the file.
    engine::Application& app = runner.GetRuntime().App();
    EXPECT_EQ(app.Events().Entries().size(), log.size());
    // Casting to a reference throws std::bad_cast if the backend is not the recording one, which
    // fails the test at this point.
    const auto& recorder = dynamic_cast<engine::RecordingAudioBackend&>(app.Audio().Backend());
    ASSERT_EQ(recorder.Voices().size(), 5u);
    // The run lasts about 3.9 s, so the 3 s fade has ended and the voice is at its full volume.
    EXPECT_FLOAT_EQ(recorder.Voices()[0].Volume, 0.2f) << "the music faded in to 0.2 over 3 s";

    // What the data folder keeps.
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "prefs.json"));
    EXPECT_EQ(ReadLines(dir.Path() / "data" / "analytics.jsonl").size(), 3u);
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "device-id"));
}

// The folder is created outside the loop and the runner inside it, so only what was saved on disk
// can reach the second run. Each run makes one swipe, which ends at 0.3 s, well within its 60
// frames, so the count reads 1 and then 2.
TEST(DemoScene, PreferencesAndDeviceIdCarryOverToTheNextRun)
{
    TempFolder dir;
    std::string deviceId;
    for (int run = 1; run <= 2; ++run)
    {
        engine::RunOptions options = Options(dir);
        options.Frames = 60;
        platform::headless::HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(demo::BuildDemoScene, Script("wait 0.1\nswipe 100 100 100 400 0.2\n")));
        EXPECT_EQ(runner.Run(), 60);
        runner.Finish();
        engine::Application& app = runner.GetRuntime().App();
        EXPECT_EQ(app.Prefs().GetInt("demo.swipes"), run) << "the count goes on from the saved one";
        if (run == 1)
            deviceId = app.DeviceUniqueIdentifier();
        else
            EXPECT_EQ(app.DeviceUniqueIdentifier(), deviceId);
    }
}

// Each run gets its own folder; with a shared one the saved swipe count would go on to 2 and the
// logs would differ.
TEST(DemoScene, SameScriptSameLog)
{
    std::vector<std::string> runs;
    for (int i = 0; i < 2; ++i)
    {
        TempFolder dir;
        engine::RunOptions options = Options(dir);
        options.Frames = 90;
        platform::headless::HeadlessRunner runner(options);
        ASSERT_TRUE(
            runner.Start(demo::BuildDemoScene, Script("wait 0.2\nswipe 600 600 100 640 0.3\ntap 50 50\n")));
        runner.Run();
        runner.Finish();
        std::string text;
        // The "start" entry is left out of the comparison; all later entries must match character
        // for character.
        for (const json& e : runner.GetRuntime().App().Events().Entries())
            if (e["type"] != "start") text += e.dump() + "\n";
        runs.push_back(text);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Guards against two logs that are equal only because no gesture was recognised. dump()
    // without an indent puts no space after the colon, hence the exact text searched for.
    EXPECT_NE(runs[0].find("\"direction\":\"Left\""), std::string::npos);
}

TEST(DemoScene, UnusableDataFolderOrScriptIsReported)
{
    TempFolder dir;
    {
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before the runner meets it where a folder is expected.
        std::ofstream(dir.Path() / "file") << "x";
        engine::RunOptions options = Options(dir);
        options.DataDir = dir.Path() / "file";
        platform::headless::HeadlessRunner runner(options);
        EXPECT_FALSE(runner.Start(demo::BuildDemoScene));
        EXPECT_NE(runner.Error().find("cannot be used"), std::string::npos) << runner.Error();
    }
    {
        engine::RunOptions options = Options(dir);
        // The data folder is usable here, so the failure can come only from the script path, given
        // through the options instead of as an argument to Start.
        options.InputScript = dir.Path() / "missing.txt";
        platform::headless::HeadlessRunner runner(options);
        EXPECT_FALSE(runner.Start(demo::BuildDemoScene));
        EXPECT_NE(runner.Error().find("does not exist"), std::string::npos) << runner.Error();
    }
}

TEST(DemoScene, GesturesInsideSlowFramesKeepTheirOwnTiming)
{
    // Two-second frames, as on a device that stalls: each gesture below is made and finished
    // between two frames. The quick ones count; the slow swipe takes longer than the
    // recogniser's one second even though all of it reaches the game in one frame.
    TempFolder dir;
    engine::RunOptions options = Options(dir);
    // With frame ends at 2, 4 and 6 s, the right swipe and the tap fall in the first frame, the
    // slow swipe (2.1 to 3.6 s) in the second and the down swipe (4.1 to 4.2 s) in the third.
    options.FrameTime = 2.0;
    platform::headless::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start(demo::BuildDemoScene, Script(R"(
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
