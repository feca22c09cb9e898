// Rationed restarts as a player meets them, headless: the level store on a real data folder,
// the services with their stand-in SDKs, the advertisement card tapped through the pointer, and
// the compliance kit's stop. The level list and the tip panel are small stand-ins that write
// the event-log entries the game's own will ("tip").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"
#include "core/format/ILevelsHost.h"
#include "core/store/Levels.h"
#include "engine/log/Log.h"
#include "infra/texts/GameTexts.h"
#include "services/analytics/UmengManager.h"
#include "services/restart/ResetLevel.h"
#include "services/sdk/standin/AdCard.h"

namespace
{

using Core::Game::Levels;
using services_test::World;

// The level store's host, as the game wires it: shipped resources, analytics through the
// services, warnings to the log.
struct StoreHost final : Core::Game::ILevelsHost
{
    std::optional<std::string> ReadTextResource(const std::string& path) override
    {
        return engine::Application::Current().GetResources().LoadText(path);
    }
    void FinishLevel(int level) override { SdkManager::Instance()->UmengMgr()->FinishLevel(level); }
    void CustomEvent(const std::string& name) override { SdkManager::Instance()->UmengMgr()->Event(name); }
    void LogWarning(const std::string& message) override { engine::Log::Warning(message); }
};

struct StoreList final : IRestartLevelList
{
    bool ScrollEnabled() const override { return false; }
    int SelectedLevel() const override { return Levels::CurrentLevelNum(); }
    void RestartSelectedLevel() override
    {
        board = Levels::BuildLevel(SelectedLevel(), true);
        ++restarts;
    }
    std::unique_ptr<Core::Game::GameBoard> board;
    int restarts = 0;
};

struct LoggedTips final : ITipPanel
{
    void ShowTip(const std::string& info) override
    {
        engine::Application::Current().Events().Write("tip", {{"text", info}});
    }
};

class RestartScenario : public ::testing::Test
{
protected:
    void Start(sdk::AdsMode mode, const char* compliance = "none")
    {
        sdk::StandInSettings settings;
        settings.Ads = mode;
        settings.Compliance = *sdk::StandInSettings::ParseCompliance(compliance);
        sdk::StandInSettings::SetCurrent(settings);
        world.StartServices();
        Core::Game::LevelsSettings store;
        store.PersistentDataPath = world.app->PersistentDataPath();
        store.Host = &host;
        ASSERT_TRUE(Levels::Init(store)) << Levels::InitError();
        Levels::SaveAd(2);
        world.Frames(1);
        reset = &world.engine.GetScene().CreateGameObject("Restart").AddComponent<ResetLevel>();
        reset->Connect(list, tips);
        ASSERT_TRUE(world.RunUntil([] { return ADManager::Instance()->ReadyRewards() == 2u; }, 2.0));
        setUpEntries = world.app->Events().Entries().size();
    }
    ~RestartScenario() override { Levels::Shutdown(); }

    // What the player saw and what analytics heard, in order.
    std::vector<std::string> Story() const
    {
        std::vector<std::string> story;
        const auto& entries = world.app->Events().Entries();
        for (std::size_t i = setUpEntries; i < entries.size(); ++i)
        {
            const auto& e = entries[i];
            const std::string type = e.value("type", "");
            if (type == "tip") story.push_back("tip " + e["text"].get<std::string>());
            if (type == "analytics") story.push_back("analytics " + e["event"].get<std::string>());
            if (type == "restart") story.push_back("restart left " + std::to_string(e["left"].get<int>()));
        }
        return story;
    }
    void TapAt(engine::Vector2 at)
    {
        engine::PointerEvent e;
        e.Id = 1;
        e.Position = {at.x, at.y};
        world.app->GetInput().PushPointer(e);
        world.Frames(3);
        e.Phase = engine::PointerPhase::Up;
        world.app->GetInput().PushPointer(e);
        world.Frames(1);
    }
    sdk::AdCard* Card() { return sdk::AdCard::Find(world.engine.GetScene()); }

    World world;
    StoreHost host;
    StoreList list;
    LoggedTips tips;
    ResetLevel* reset = nullptr;
    std::size_t setUpEntries = 0; // the story starts once the game is up
};

TEST_F(RestartScenario, FreeRestartsRunOutThenTheCardRefillsThem)
{
    Start(sdk::AdsMode::Fill);
    const std::string reset0 = "analytics reset" + std::to_string(Levels::CurrentLevelNum());
    reset->RestartLevel();
    reset->RestartLevel();
    EXPECT_EQ(Story(), (std::vector<std::string>{"tip 还有1次重置机会！", reset0, "restart left 1", reset0,
                                                 "restart left 0"}));
    EXPECT_EQ(Levels::AdCount(), 0);
    EXPECT_EQ(list.restarts, 2);

    reset->RestartLevel();
    world.Frames(1);
    sdk::AdCard* card = Card();
    ASSERT_NE(card, nullptr) << "with no free restart left the card appears";
    ASSERT_TRUE(world.RunUntil([&] { return card->CountdownFinished(); }, 6.0));
    EXPECT_EQ(list.restarts, 2);
    TapAt(card->CloseButtonCentre());
    EXPECT_EQ(Card(), nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return list.restarts == 3; }, 2.0));

    const auto story = Story();
    const std::vector<std::string> afterAd(story.begin() + 5, story.end());
    EXPECT_EQ(afterAd, (std::vector<std::string>{"tip 还有2次重置机会！", "analytics adsreset0", reset0,
                                                 "restart left 2"}));
    EXPECT_EQ(Levels::AdCount(), 2);
}

// The card tells the player what a watched video earns, in the game's language, and that is
// what the player then gets: as many restarts as it says before the next card.
TEST_F(RestartScenario, TheCardNamesTheRestartsAVideoPaysForInTheGamesLanguage)
{
    const struct
    {
        GameLanguage Language;
        const char* Line;
    } cases[] = {
        {GameLanguage::Chinese, "观看完整视频可获得奖励：3次重置机会"},
        {GameLanguage::English, "Watch it all to earn: 3 restarts"},
    };
    struct ChineseAfter
    {
        ~ChineseAfter() { GameTexts::SetLanguage(GameLanguage::Chinese); }
    } chineseAfter;
    Start(sdk::AdsMode::Fill);
    Levels::SaveAd(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GameTexts::Code(c.Language));
        GameTexts::SetLanguage(c.Language);
        const int before = list.restarts;
        reset->RestartLevel();
        world.Frames(1);
        sdk::AdCard* card = Card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->RewardLine(), c.Line);
        ASSERT_TRUE(world.RunUntil([&] { return card->CountdownFinished(); }, 6.0));
        TapAt(card->CloseButtonCentre());
        ASSERT_TRUE(world.RunUntil([&] { return list.restarts == before + 1; }, 2.0));
        // The restart that follows the video at once, then the free ones, then the next card.
        while (Levels::AdCount() > 0)
            reset->RestartLevel();
        EXPECT_EQ(list.restarts - before, ResetLevel::RestartsPerVideo);
        ASSERT_TRUE(world.RunUntil([&] { return ADManager::Instance()->ReadyRewards() == 2u; }, 2.0));
    }
}

TEST_F(RestartScenario, WithoutFillNothingInTheGameChanges)
{
    Start(sdk::AdsMode::NoFill);
    Levels::SaveAd(0);
    const auto before = Story();
    reset->RestartLevel();
    world.Frames(1);
    sdk::AdCard* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CountdownText(), sdk::AdCard::NoFillText);
    TapAt(card->CloseButtonCentre());
    ASSERT_TRUE(world.RunUntil([&] { return !reset->AdPending(); }, 2.0));
    world.RunFor(1.0);
    EXPECT_EQ(Story(), before);
    EXPECT_EQ(Levels::AdCount(), 0);
    EXPECT_EQ(list.restarts, 0);
}

TEST_F(RestartScenario, TheStopMessageQuitsWithTheLastSaveOnDisk)
{
    // The kit's own quit path: the level store's writes finish, then the application stops.
    Start(sdk::AdsMode::Fill, "500,stop@1");
    // The kit identified the player in the first frame; its stop comes a second later.
    ASSERT_TRUE(world.RunUntil([&] { return world.engine.GetTime().UnscaledElapsed() >= 0.98; }, 2.0));
    ASSERT_FALSE(world.app->QuitRequested());
    reset->RestartLevel(); // the last change, a frame or two before the stop: one free restart left
    ASSERT_TRUE(world.RunUntil([&] { return world.app->QuitRequested(); }, 3.0));
    EXPECT_EQ(world.EventsOf("compliance").back()["code"], 9002);

    std::ifstream saved(std::filesystem::path(world.app->PersistentDataPath()) / "SavedLevels.yaml");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("adCount: 1"), std::string::npos) << text.substr(0, 400);
}

} // namespace
