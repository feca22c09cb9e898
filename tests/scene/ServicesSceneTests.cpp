// The game scene with its services, on the headless platform: rationed restarts through the
// restart button, the stand-in's rewarded video as a card the script closes, and the compliance
// kit's stop, checked through the event log, the saved level pack and the scene.

#include "engine/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "services/sdk/standin/AdCard.h"
#include "services/sdk/standin/StandInSettings.h"
#include "support/TempFolder.h"
#include "view/list/ScrollView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the game scene with the stand-in services set up as `settings` says. The scene
// can be looked at after Run and before Finish (the destructor finishes a run not finished).
class ServicesRun
{
public:
    ServicesRun(const fs::path& data, const sdk::StandInSettings& settings) : _data(data)
    {
        sdk::StandInSettings::SetCurrent(settings);
    }
    ~ServicesRun()
    {
        Finish();
        sdk::StandInSettings::ClearCurrent();
    }
    ServicesRun(const ServicesRun&) = delete;
    ServicesRun& operator=(const ServicesRun&) = delete;

    bool Run(const std::string& script)
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = _data;
        options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
        const auto parsed = InputScript::Parse(script);
        EXPECT_TRUE(parsed) << parsed.Error();
        if (!parsed) return false;
        _runner = std::make_unique<HeadlessRunner>(options);
        const bool started = _runner->Start([](engine::Engine& e) { app::game::BuildGameScene(e); }, *parsed);
        EXPECT_TRUE(started) << _runner->Error();
        if (!started) return false;
        FramesRun = _runner->Run();
        FramesAsked = _runner->FramesToRun();
        return true;
    }

    void Finish()
    {
        if (_runner && !_finished) _runner->Finish();
        _finished = true;
    }

    engine::Scene& Scene() { return _runner->GetRuntime().GetEngine().GetScene(); }

    const std::deque<json>& Entries() const { return _runner->GetRuntime().App().Events().Entries(); }
    std::vector<json> Events(const std::string& type) const
    {
        std::vector<json> out;
        for (const json& e : Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    // What the player and the services' hooks show, one short line an entry, in log order:
    // "restart:1" (free restarts left), "tip:TEXT", "analytics:NAME", "ad:STAGE" ("ad:result:true").
    std::vector<std::string> Story() const
    {
        std::vector<std::string> out;
        for (const json& e : Entries())
        {
            const std::string type = e["type"];
            if (type == "restart")
                out.push_back("restart:" + std::to_string(e["left"].get<int>()));
            else if (type == "tip")
                out.push_back("tip:" + e["text"].get<std::string>());
            else if (type == "analytics")
                out.push_back("analytics:" + e["event"].get<std::string>());
            else if (type == "ad" && e["stage"] == "result")
                out.push_back(std::string("ad:result:") + (e["value"].get<bool>() ? "true" : "false"));
            else if (type == "ad" && e["stage"] != "load" && e["stage"] != "init")
                out.push_back("ad:" + e["stage"].get<std::string>());
            else if (type == "move")
                out.push_back("move:" + e["kind"].get<std::string>() +
                              (e["accepted"].get<bool>() ? "" : ":refused"));
        }
        return out;
    }

    std::int64_t FramesRun = 0;
    std::int64_t FramesAsked = 0;

private:
    fs::path _data;
    std::unique_ptr<HeadlessRunner> _runner;
    bool _finished = false;
};

sdk::StandInSettings Ads(sdk::AdsMode mode)
{
    sdk::StandInSettings settings;
    settings.Ads = mode;
    return settings;
}

// One press of the restart button, and the game at rest after it.
const std::string Restart = "tap-object RestartLevel\n"
                            "wait 0.3\n"
                            "wait-idle\n";

// From a fresh start (2 free restarts): two restarts, then a third that asks for the video.
const std::string TwoRestartsThenTheVideo = "wait-idle\n" + Restart + Restart + Restart;

// The countdown (five seconds of unscaled time) run out, the card closed, the answer waited for.
const std::string WatchAndClose = "wait 5.5\n"
                                  "tap-object AdClose\n"
                                  "wait 0.1\n"
                                  "wait-idle\n";

std::string Describe(const std::vector<std::string>& story)
{
    std::string out;
    for (const std::string& s : story)
        out += s + "\n";
    return out;
}

TEST(ServicesScene, FreeRestartsThenAWatchedVideoRefillsThemAndRestarts)
{
    TempFolder dir;
    ServicesRun run(dir.Path() / "data", Ads(sdk::AdsMode::Fill));
    // A pull first: the restart builds the level as shipped, so the same pull is taken again.
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n" +
                        Restart + Restart + Restart + WatchAndClose +
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"));
    EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();

    const std::vector<std::string> expected = {
        "move:pull",
        // 2 free restarts: the first tips that 1 is left, the second shows no tip.
        "tip:还有1次重置机会！", "analytics:reset0", "restart:1", "analytics:reset0", "restart:0",
        // None left: the video is asked for, watched to the end and closed.
        "ad:request", "ad:show", "ad:complete", "ad:reward", "ad:close", "ad:result:true",
        // The refill: 2 left after this restart, "adsreset0" before the restart's own event.
        "tip:还有2次重置机会！", "analytics:adsreset0", "analytics:reset0", "restart:2",
        // Rebuilt as shipped: the tutorial's pull again.
        "move:pull"};
    EXPECT_EQ(run.Story(), expected) << Describe(run.Story());

    // Both slots had loaded before the video was asked for; the one played was reloaded.
    const auto ads = run.Events("ad");
    const auto request =
        std::find_if(ads.begin(), ads.end(), [](const json& e) { return e["stage"] == "request"; });
    ASSERT_NE(request, ads.end());
    EXPECT_EQ(std::count_if(ads.begin(), request, [](const json& e) { return e["stage"] == "load"; }), 2);
    EXPECT_EQ((*request)["slot"], 0);

    // Every restart names the level in play.
    for (const json& e : run.Events("restart"))
        EXPECT_EQ(e["level"], 0);

    // The card is gone, and the game's clock runs again.
    EXPECT_EQ(sdk::AdCard::Find(run.Scene()), nullptr);
    run.Finish();
    EXPECT_NE(ReadFile(dir.Path() / "data" / "SavedLevels.yaml").find("adCount: 2"), std::string::npos);
}

TEST(ServicesScene, TheLevelStoresAnalyticsGoThroughTheServices)
{
    // The first win of the furthest level: its level record, then "clicklv" + its number.
    TempFolder dir;
    ServicesRun run(dir.Path() / "data", Ads(sdk::AdsMode::Fill));
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"));
    std::vector<std::string> events;
    for (const json& e : run.Events("analytics"))
    {
        std::string line = e["event"].get<std::string>();
        if (e["values"].contains("level")) line += ":" + e["values"]["level"].get<std::string>();
        events.push_back(line);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"level.finish:0", "clicklv0", "quorlet.level.complete"}));
}

TEST(ServicesScene, ARestartIsKeptWhenTheGameIsOpenedAgain)
{
    TempFolder dir;
    {
        ServicesRun run(dir.Path() / "data", Ads(sdk::AdsMode::Fill));
        ASSERT_TRUE(run.Run("wait-idle\n"
                            "swipe-node 2 0 Right\n"
                            "wait-idle\n" +
                            Restart + "key Escape\n"));
        EXPECT_EQ(run.Events("restart").size(), 1u);
        EXPECT_EQ(run.Events("quit").size(), 1u);
    }
    // The pulled arc is gone from the saved copy, and one free restart is left.
    const std::string saved = ReadFile(dir.Path() / "data" / "SavedLevels.yaml");
    const std::string first = saved.substr(0, saved.find("Round the Corner"));
    EXPECT_EQ(first.find("startPull: Right"), std::string::npos) << first;
    EXPECT_NE(saved.find("adCount: 1"), std::string::npos);
}

TEST(ServicesScene, AVideoThatBringsNoRestartChangesNothingInTheGame)
{
    struct Case
    {
        const char* Name;
        sdk::AdsMode Mode;
        std::string Close;                // what the script does once the card is up
        std::vector<std::string> AdStory; // the video's entries after the second restart
    };
    const std::vector<Case> cases = {
        {"no fill",
         sdk::AdsMode::NoFill,
         WatchAndClose,
         {"ad:request", "ad:fail", "ad:close", "ad:result:false"}},
        {"closed early",
         sdk::AdsMode::Fill,
         "wait 1\ntap-object AdClose\nwait 0.1\nwait-idle\n",
         {"ad:request", "ad:show", "ad:close", "ad:result:false"}},
        {"back key",
         sdk::AdsMode::Fill,
         "wait 1\nkey Escape\nwait 0.1\nwait-idle\n",
         {"ad:request", "ad:show", "ad:close", "ad:result:false"}},
        {"reward refused",
         sdk::AdsMode::RewardRefused,
         WatchAndClose,
         {"ad:request", "ad:show", "ad:complete", "ad:fail", "ad:close", "ad:result:false"}},
        {"service down", sdk::AdsMode::InitFail, "", {"ad:request", "ad:fail", "ad:result:false"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempFolder dir;
        ServicesRun run(dir.Path() / "data", Ads(c.Mode));
        // A further press once the answer came asks again: the first answer freed the button. (The
        // button takes no press while its own press animation runs: a second's pause first.)
        ASSERT_TRUE(run.Run(TwoRestartsThenTheVideo + c.Close + "wait 1\n" + Restart));
        EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();
        EXPECT_TRUE(run.Events("quit").empty());

        std::vector<std::string> expected = {"tip:还有1次重置机会！", "analytics:reset0", "restart:1",
                                             "analytics:reset0", "restart:0"};
        expected.insert(expected.end(), c.AdStory.begin(), c.AdStory.end());
        expected.push_back("ad:request");
        std::vector<std::string> story = run.Story();
        // A service that did not start says so once, at the start.
        if (c.Mode == sdk::AdsMode::InitFail && !story.empty() && story.front() == "ad:fail")
            story.erase(story.begin());
        // What follows the second request (its card, its failure) is not this case's.
        const auto firstRequest = std::find(story.begin(), story.end(), "ad:request");
        const auto second = firstRequest == story.end()
                                ? story.end()
                                : std::find(firstRequest + 1, story.end(), "ad:request");
        if (second != story.end()) story.erase(second + 1, story.end());
        EXPECT_EQ(story, expected) << Describe(run.Story());

        // No refill, no restart, no message of the game's own.
        EXPECT_EQ(run.Events("restart").size(), 2u);
        EXPECT_EQ(run.Events("tip").size(), 1u);
        run.Finish();
        // 0 free restarts: the writer leaves the default out.
        EXPECT_EQ(ReadFile(dir.Path() / "data" / "SavedLevels.yaml").find("adCount:"), std::string::npos);
    }
}

TEST(ServicesScene, WithoutFillTheCardSaysSoAndTakesThePlayersInput)
{
    TempFolder dir;
    ServicesRun run(dir.Path() / "data", Ads(sdk::AdsMode::NoFill));
    // The card is left up: a swipe on the board under it is not played.
    ASSERT_TRUE(run.Run(TwoRestartsThenTheVideo + "swipe-node 2 0 Right\nwait 0.5\n"));
    sdk::AdCard* card = sdk::AdCard::Find(run.Scene());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CountdownText(), sdk::AdCard::NoFillText);
    EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();
    EXPECT_TRUE(run.Events("move").empty());
}

TEST(ServicesScene, TheComplianceStopQuitsWithTheLastMoveOnDisk)
{
    TempFolder dir;
    sdk::StandInSettings settings;
    const auto messages = sdk::StandInSettings::ParseCompliance("500,stop@8");
    ASSERT_TRUE(messages);
    settings.Compliance = *messages;
    {
        ServicesRun run(dir.Path() / "data", settings);
        // The pull is made well before the stop comes; nothing waits for its save.
        ASSERT_TRUE(run.Run("wait-idle\n"
                            "swipe-node 2 0 Right\n"
                            "wait 30\n"));
        ASSERT_EQ(run.Events("move").size(), 1u);
        EXPECT_EQ(run.Events("quit").size(), 1u);
        EXPECT_LT(run.FramesRun, run.FramesAsked) << "the stop ended the run";

        // 500 then 9002; the pull's save was written and logged before the game quit. The save is
        // written in real time while the headless clock runs ahead, so whether its entry comes
        // before the stop or is finished by the stop's quit path depends on the machine: both
        // orders are right, as long as it comes before the quit.
        std::vector<std::string> order;
        for (const json& e : run.Entries())
        {
            if (e["type"] == "compliance")
                order.push_back("compliance:" + std::to_string(e["code"].get<int>()));
            if (e["type"] == "move") order.push_back("move");
            if (e["type"] == "save" && e["level"] == 0) order.push_back("save:0");
            if (e["type"] == "quit") order.push_back("quit");
        }
        const std::vector<std::string> savedFirst = {"compliance:500", "move", "save:0", "compliance:9002",
                                                     "quit"};
        const std::vector<std::string> stopFirst = {"compliance:500", "move", "compliance:9002", "save:0",
                                                    "quit"};
        EXPECT_TRUE(order == savedFirst || order == stopFirst) << Describe(order);
    }
    const std::string saved = ReadFile(dir.Path() / "data" / "SavedLevels.yaml");
    const std::string first = saved.substr(0, saved.find("Round the Corner"));
    EXPECT_NE(first.find("startPull: Right"), std::string::npos) << first;
}

} // namespace
