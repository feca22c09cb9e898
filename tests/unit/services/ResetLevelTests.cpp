// Rationed restarts against doubles of the level list, the tip panel and the game's services.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "services/restart/ResetLevel.h"
#include "services/sdk/standin/AdCard.h"

namespace
{

using services_test::World;

// Everything the restart did, in order, as one journal.
struct Journal
{
    // Entries stay here until Take moves them out, so each expectation sees only what happened
    // since the previous Take.
    std::vector<std::string> Lines;
    void Add(std::string line) { Lines.push_back(std::move(line)); }
};

// The entry written by RestartSelectedLevel carries the level at the moment of the call. Tests
// change level and listMode directly between a press and its answer.
struct FakeList final : IRestartLevelList
{
    explicit FakeList(Journal& j) : journal(j) {}
    bool ScrollEnabled() const override { return listMode; }
    int SelectedLevel() const override { return level; }
    void RestartSelectedLevel() override { journal.Add("restart " + std::to_string(level)); }
    Journal& journal;
    bool listMode = false;
    int level = 4;
};

struct FakeTips final : ITipPanel
{
    explicit FakeTips(Journal& j) : journal(j) {}
    void ShowTip(const std::string& info) override { journal.Add("tip " + info); }
    Journal& journal;
};

// The level store's count (with its "adsreset0" at exactly MaxAdCount), a video the test
// answers, and analytics.
struct FakeServices final : IRestartServices
{
    FakeServices(Journal& j, std::int32_t count) : journal(j), adCount(count) {}
    std::int32_t AdCount() const override { return adCount; }
    // The count is stored and journalled before the event, so saving 2 yields "save 2" then "event
    // adsreset0", while saving 3, 1 or 0 yields the save line alone.
    void SaveAd(std::int32_t count) override
    {
        adCount = count;
        journal.Add("save " + std::to_string(count));
        if (count == ResetLevel::MaxAdCount) Event("adsreset0");
    }
    // Keeps the callback without calling it, which leaves the request open until the test calls
    // Answer. A second request would overwrite the first callback, so the tests also check that
    // only one "video" line appears.
    void PlayReword(RewardADType, Delegate<void(bool)> callBack) override
    {
        journal.Add("video");
        pending = std::move(callBack);
    }
    void Event(const std::string& eventInfo) override { journal.Add("event " + eventInfo); }

    // The callback is moved out and pending cleared before the call, so a request made from inside
    // the callback would keep its own new delegate. A failed ASSERT_TRUE returns from this helper
    // only; the calling test goes on.
    void Answer(bool rewarded)
    {
        auto callback = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(callback);
        callback(rewarded);
    }

    Journal& journal;
    std::int32_t adCount;
    Delegate<void(bool)> pending;
};

class ResetLevelTest : public ::testing::Test
{
protected:
    void Make(std::int32_t freeRestarts)
    {
        auto owned = std::make_unique<FakeServices>(journal, freeRestarts);
        // The raw pointer is taken before ownership moves into Connect. It is valid only as long
        // as the component that owns the fake.
        services = owned.get();
        reset = &world.engine.GetScene().CreateGameObject("Restart").AddComponent<ResetLevel>();
        reset->Connect(list, tips, std::move(owned));
    }
    std::vector<std::string> Take()
    {
        auto lines = std::move(journal.Lines);
        // A moved-from vector has unspecified contents, so it is cleared explicitly before the
        // next entries arrive.
        journal.Lines.clear();
        return lines;
    }

    World world;
    // Declared before list and tips because members are initialised in declaration order and both
    // bind a reference to it.
    Journal journal;
    FakeList list{journal};
    FakeTips tips{journal};
    FakeServices* services = nullptr;
    ResetLevel* reset = nullptr;
};

TEST_F(ResetLevelTest, TwoFreeRestartsThenAnAdvertisementThatPaysForThreeMore)
{
    Make(2);
    reset->RestartLevel();
    // The press spends one of two: the tip names what remains, the new count is saved, and only
    // then does the level restart and the event go out.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"tip 还有1次重置机会！", "save 1", "restart 4", "event reset4"}));
    reset->RestartLevel();
    EXPECT_EQ(Take(), (std::vector<std::string>{"save 0", "restart 4", "event reset4"}))
        << "no tip for the last";
    // At zero the press only asks for the video. The count and the level stay untouched until the
    // answer.
    reset->RestartLevel();
    EXPECT_EQ(Take(), std::vector<std::string>{"video"});
    EXPECT_TRUE(reset->AdPending());

    services->Answer(true);
    // The reward adds three to zero and saves 3, then the waiting restart spends one at once: tip
    // for 2, save 2. The adsreset0 line comes from the fake's SaveAd, which is why it sits between
    // that save and the restart.
    EXPECT_EQ(Take(), (std::vector<std::string>{"save 3", "tip 还有2次重置机会！", "save 2",
                                                "event adsreset0", "restart 4", "event reset4"}));
    EXPECT_FALSE(reset->AdPending());
    reset->RestartLevel();
    reset->RestartLevel();
    EXPECT_EQ(Take(), (std::vector<std::string>{"tip 还有1次重置机会！", "save 1", "restart 4",
                                                "event reset4", "save 0", "restart 4", "event reset4"}));

    // These entries come from the application's event log, not from the journal. Five are two free
    // restarts, the one after the video and two more; "left" is the count after spending, so index
    // 2, the paid one, shows 3 - 1 = 2.
    const auto restarts = world.EventsOf("restart");
    ASSERT_EQ(restarts.size(), 5u);
    EXPECT_EQ(restarts[0]["level"], 4);
    EXPECT_EQ(restarts[0]["left"], 1);
    EXPECT_EQ(restarts[2]["left"], 2);
}

TEST_F(ResetLevelTest, AFailedOrRefusedAdvertisementChangesNothing)
{
    Make(0);
    reset->RestartLevel();
    services->Answer(false);
    EXPECT_EQ(Take(), std::vector<std::string>{"video"});
    EXPECT_EQ(services->adCount, 0);
    EXPECT_FALSE(reset->AdPending()) << "the next press may ask again";
    reset->RestartLevel();
    EXPECT_EQ(Take(), std::vector<std::string>{"video"});
}

TEST_F(ResetLevelTest, InListModeThePressIsIgnored)
{
    // Two free restarts are available, so list mode is the only reason for the press to do
    // nothing.
    Make(2);
    list.listMode = true;
    reset->RestartLevel();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(services->adCount, 2);
}

TEST_F(ResetLevelTest, PressesWhileItsVideoIsPendingAreIgnoredUntilTheAnswerOrTheTimeout)
{
    Make(0);
    reset->RestartLevel();
    reset->RestartLevel();
    reset->RestartLevel();
    EXPECT_EQ(Take(), std::vector<std::string>{"video"}) << "the first request keeps its answer";

    // A video that never answers: the wait ends after the timeout of game time.
    world.RunFor(ResetLevel::RequestTimeout - 1.0f);
    EXPECT_TRUE(reset->AdPending());
    // One second before the timeout the request was still pending. This allows two more seconds,
    // so the wait has to end close to RequestTimeout.
    ASSERT_TRUE(world.RunUntil([&] { return !reset->AdPending(); }, 2.0));
    EXPECT_EQ(world.LogCount("重置广告没有回应"), 1);
    reset->RestartLevel();
    EXPECT_EQ(Take(), std::vector<std::string>{"video"});
}

TEST_F(ResetLevelTest, AnAnswerAfterThePlayerMovedOnRefillsButRestartsNothing)
{
    Make(0);
    reset->RestartLevel();
    Take();
    list.level = 5; // another level is in play now
    // The press was made on level 4 and level 5 is selected now. The reward is still credited as 0
    // + 3, but the restart that was waiting is dropped.
    services->Answer(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"save 3"});
    reset->RestartLevel();
    EXPECT_EQ(Take(), (std::vector<std::string>{"tip 还有2次重置机会！", "save 2", "event adsreset0",
                                                "restart 5", "event reset5"}));

    // Sets the fake's field directly, past SaveAd, so nothing is journalled and the next press has
    // to ask for a video again.
    services->adCount = 0;
    reset->RestartLevel();
    Take();
    // The level stays 5 from press to answer this time, so list mode alone holds back the restart.
    list.listMode = true;
    services->Answer(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"save 3"});
}

TEST_F(ResetLevelTest, AnAnswerForAComponentThatIsGoneIsDropped)
{
    Make(0);
    reset->RestartLevel();
    Take();
    // A copy is needed because the fake and its pending member are destroyed along with the
    // component.
    const Delegate<void(bool)> answer = services->pending; // the ad manager keeps it
    world.engine.GetScene().DestroyImmediate(&reset->GetGameObject());
    world.Frames(1);
    services = nullptr; // went with the component
    // The delegate outlives the component it reports to. Calling it must neither save a refill nor
    // restart a level, so the journal stays empty.
    answer(true);
    EXPECT_TRUE(Take().empty());
}

// The game's own services: the ad manager with the stand-in, the card, and the refill.
TEST(ResetLevelWithTheStandIn, AWatchedVideoRestartsTheLevelOnceTheCardIsGone)
{
    World world;
    sdk::StandInSettings settings;
    settings.Compliance.clear();
    sdk::StandInSettings::SetCurrent(settings);
    world.StartServices();
    world.Frames(1);
    // Both rewarded videos have to be loaded before the press, so the card that opens has one to
    // show.
    ASSERT_TRUE(world.RunUntil([] { return ADManager::Instance()->ReadyRewards() == 2u; }, 2.0));

    Journal journal;
    FakeList list{journal};
    FakeTips tips{journal};
    // The real ad manager and analytics; the count kept here instead of in a level pack.
    struct CountHere final : IRestartServices
    {
        explicit CountHere(Journal& j) : journal(j) {}
        std::int32_t AdCount() const override { return count; }
        // Unlike FakeServices this writes no adsreset0 line, and Event goes to the real analytics,
        // so the journal here holds only saves, tips and restarts.
        void SaveAd(std::int32_t c) override
        {
            count = c;
            journal.Add("save " + std::to_string(c));
        }
        void PlayReword(RewardADType type, Delegate<void(bool)> callBack) override
        {
            game.PlayReword(type, std::move(callBack));
        }
        void Event(const std::string& e) override { game.Event(e); }
        GameRestartServices game;
        Journal& journal;
        // Starts at zero so that the first press already needs a video.
        std::int32_t count = 0;
    };
    ResetLevel& reset = world.engine.GetScene().CreateGameObject("Restart").AddComponent<ResetLevel>();
    reset.Connect(list, tips, std::make_unique<CountHere>(journal));

    reset.RestartLevel();
    world.Frames(1);
    sdk::AdCard* card = sdk::AdCard::Find(world.engine.GetScene());
    ASSERT_NE(card, nullptr);
    reset.RestartLevel(); // a press under the card (or a stray call) changes nothing
    ASSERT_TRUE(world.RunUntil([&] { return card->CountdownFinished(); }, 6.0));
    // Another second with the countdown finished shows that the reward waits for the card to
    // close, not for the countdown.
    world.RunFor(1.0);
    EXPECT_TRUE(journal.Lines.empty()) << "nothing happens under the card";
    card->Close();
    ASSERT_TRUE(world.RunUntil([&] { return !journal.Lines.empty(); }, 2.0));
    EXPECT_EQ(sdk::AdCard::Find(world.engine.GetScene()), nullptr);
    // The stray press under the card left no second refill or restart: one video gives 3, and one
    // restart brings it to 2.
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"save 3", "tip 还有2次重置机会！", "save 2", "restart 4"}));
    const auto analytics = world.EventsOf("analytics");
    // Stops the test here if the log has no analytics entries, because back() on an empty vector
    // is undefined.
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.back()["event"], "reset4");
}

} // namespace
