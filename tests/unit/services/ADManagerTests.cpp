// The ad manager against a fake SDK whose reports the test sends: the pool, the one result per
// request, the half-second hand-over, the numbering of requests, and banners.
#include <gtest/gtest.h>

#include <thread>

#include "ServicesTestSupport.h"
#include "services/ads/ADManager.h"

namespace
{

using services_test::FakeAds;
using services_test::FakeVideo;
using services_test::World;

// Drives the ad manager through whole requests and checks the answers its callers get back. A test
// asks for a video or banner, takes the listener the manager gave the fake, sends reports through
// it, then runs the world's frames so the manager can act on them. The fixture's two helpers put
// answers into one vector, and the fake's recorded slots, the log and the ad events show what
// happened on the way. The fake must be installed before the services start. The tests outside the
// fixture build their own world, because they need a different start or a second thread.
class AdManagerTest : public ::testing::Test
{
protected:
    AdManagerTest()
    {
        // This comes before StartServices so that the launch step, run by the single frame below,
        // finds the fake when the manager starts the SDK and asks for its first loads.
        sdk::Sdks::SetAds(ads);
        world.StartServices();
        world.Frames(1); // the launch step: the manager starts and the fake fills both slots
        manager = ADManager::Instance();
    }

    // Asks for a video; the results land in `results`.
    void Play()
    {
        // Requests made here share one vector, so a wrongly answered replaced request shows up as
        // an extra entry instead of passing unnoticed.
        manager->PlayReword(RewardADType::Reward1, [this](bool r) { results.push_back(r); });
    }
    // Runs until the pending request has its answer (or fails the test).
    void AwaitResult()
    {
        // The count is taken on entry, so call this before the answer has landed. Called
        // afterwards it waits for a further answer and fails after five seconds. A failed ASSERT
        // here returns from this helper only; the calling test goes on.
        const std::size_t before = results.size();
        ASSERT_TRUE(world.RunUntil([&] { return results.size() > before; }, 5.0));
    }

    // Declared before the world, so it is built first and destroyed after it. Holding it here as
    // well lets a test read what the manager sent to the SDK.
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    World world;
    // Borrowed from ADManager::Instance(); the fixture never deletes it.
    ADManager* manager = nullptr;
    std::vector<bool> results;
};

TEST_F(AdManagerTest, StartsWithTheConfiguredAccountAndPreloadsTwoSlots)
{
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ads->Config.AppId, "5000001");
    EXPECT_EQ(ads->Config.AppName, "Quorlet");
    ASSERT_EQ(ads->Slots.size(), 2u);
    EXPECT_EQ(ads->Slots[0].CodeId, manager->ReWardTypeCode);
    EXPECT_EQ(ads->Slots[0].RewardName, "体力");
    EXPECT_EQ(ads->Slots[0].RewardAmount, 1);
    EXPECT_EQ(ads->Slots[0].UserID, "用户ID");
    EXPECT_EQ(ads->Slots[0].MediaExtra, "附加信息");
    EXPECT_EQ(ads->Slots[0].Orientation, sdk::AdOrientation::Horizontal);
    EXPECT_EQ(manager->ReadyRewards(), 2u);
    EXPECT_EQ(world.LogCount("----预加载成功------"), 2);
    EXPECT_EQ(world.LogCount("广告初始化成功"), 1);
}

// Neither video reports a close here, so no slot is loaded again: request one uses slot 0, request
// two slot 1, and request three has nothing left and is answered false.
TEST_F(AdManagerTest, TwoRequestsAreServedOldestSlotFirstAndAThirdFindsThePoolEmpty)
{
    Play();
    ASSERT_NE(ads->Playing(), nullptr);
    EXPECT_EQ(ads->Playing()->Number, 0);
    Play(); // replaces the first request, as a second request does
    EXPECT_EQ(ads->Playing()->Number, 1);
    EXPECT_EQ(ads->Videos[0]->Shows, 1);
    Play();
    AwaitResult();
    // A single entry, although three requests were made: the two that were replaced stay
    // unanswered, and the false belongs to the third.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(world.LogCount("----激励广告对象池返回空------"), 1);
    const auto requests = world.EventsOf("ad");
    std::vector<nlohmann::json> slots;
    // A request that found no slot carries no "slot" key, so it is kept as a JSON null. The
    // expected list is therefore 0, 1, null.
    for (const auto& e : requests)
        if (e["stage"] == "request") slots.push_back(e.contains("slot") ? e["slot"] : nlohmann::json());
    EXPECT_EQ(slots, (std::vector<nlohmann::json>{0, 1, nullptr}));
}

TEST_F(AdManagerTest, ARewardThenACloseGivesTrueOnceHalfASecondAfterTheRewardAndReloadsTheSlot)
{
    Play();
    FakeVideo& video = *ads->Playing();
    video.Listener->OnAdShow();
    video.Listener->OnVideoComplete();
    video.Listener->OnRewardVerify(true, 1, "体力");
    // Reports are queued, not handled inside the listener call. The flag is still false right
    // after the reward was sent and turns true once a frame has run.
    EXPECT_FALSE(manager->AnswerOnItsWay());
    world.Frames(1); // the reports reach the main loop
    EXPECT_TRUE(manager->AnswerOnItsWay());
    // Read one frame after the reward was sent, when the manager has seen it. The wait is measured
    // from here and not from the close, which is sent later; the 0.05 tolerance below allows for a
    // few frames of rounding.
    const double rewardedAt = world.engine.GetTime().Elapsed();
    video.Listener->OnAdClose();
    AwaitResult();
    const double answeredAt = world.engine.GetTime().Elapsed();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(manager->AnswerOnItsWay());
    EXPECT_NEAR(answeredAt - rewardedAt, ADManager::ResultDelay, 0.05);
    // A second is longer than ResultDelay, so a second answer started by the close would have
    // landed by the time the size is checked.
    world.RunFor(1.0);
    EXPECT_EQ(results.size(), 1u) << "the close must not answer a second time";

    EXPECT_TRUE(video.Disposed);
    // Two preloads plus one reload make three recorded slots, and the pool is back to two ready
    // videos.
    EXPECT_EQ(ads->Slots.size(), 3u) << "the slot is loaded again";
    EXPECT_EQ(manager->ReadyRewards(), 2u);
    EXPECT_EQ(world.LogCount("----发放广告奖励------"), 1);
    EXPECT_EQ(world.LogCount("----广告关闭------"), 1);
    const auto stages = world.AdStages();
    EXPECT_NE(std::find(stages.begin(), stages.end(), "reward"), stages.end());
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "load"), 3) << "two preloads and the reload";
}

// One way for a video to end without a reward: the reports to send, in order, and a log line that
// shows the manager took the intended branch.
struct FalseCase
{
    const char* name;
    std::function<void(sdk::IRewardAdInteractionListener&)> reports;
    const char* logged;
};

TEST_F(AdManagerTest, EveryVideoThatEndsWithoutARewardAnswersFalseOnce)
{
    const FalseCase cases[] = {
        {"closed early",
         [](sdk::IRewardAdInteractionListener& l)
         {
             l.OnAdShow();
             l.OnAdClose();
         },
         "----广告关闭------"},
        {"reward refused, then closed",
         [](sdk::IRewardAdInteractionListener& l)
         {
             l.OnVideoComplete();
             l.OnRewardVerify(false, 1, "体力");
             l.OnAdClose();
         },
         "----广告RewardFail------"},
        {"video error, then closed",
         [](sdk::IRewardAdInteractionListener& l)
         {
             l.OnVideoError();
             l.OnAdClose();
         },
         "----广告发生错误------"},
    };
    // The cases share one manager and a pool of two, so the third can only play because closed
    // slots are loaded again. That is why each sequence of reports ends with a close.
    for (const FalseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        results.clear();
        Play();
        ASSERT_NE(ads->Playing(), nullptr);
        c.reports(*ads->Playing()->Listener);
        AwaitResult();
        // A refused reward or an error is followed by a close, and both could lead to a false. The
        // extra second gives a second answer time to appear.
        world.RunFor(1.0);
        EXPECT_EQ(results, std::vector<bool>{false});
        // At least one, not exactly one: the log is not emptied between cases, so lines from
        // earlier cases still count.
        EXPECT_GE(world.LogCount(c.logged), 1);
    }
}

TEST_F(AdManagerTest, AResultDecidedForOneRequestNeverReachesTheNextOne)
{
    Play();
    FakeVideo& first = *ads->Playing();
    first.Listener->OnRewardVerify(true, 1, "体力");
    // Six frames are 0.1 s, well short of the half-second delay, so the true has been decided but
    // not yet delivered when the next request replaces this one.
    world.Frames(6); // a tenth of a second: the first request's true is on its way
    std::vector<bool> second;
    manager->PlayReword(RewardADType::Reward1, [&](bool r) { second.push_back(r); });
    // A late close from the replaced video. It must be matched to its own request; taken for the
    // current one, it would answer the second caller before that video has ended.
    first.Listener->OnAdClose();
    world.RunFor(1.0);
    EXPECT_TRUE(results.empty()) << "a replaced request is never answered";
    EXPECT_TRUE(second.empty()) << "the second request gets its own video's answer, not the first one's";

    // By now this is the second video. Closing it without a reward must give false; a true here
    // would be the first request's result leaking through.
    FakeVideo& playing = *ads->Playing();
    playing.Listener->OnAdClose();
    ASSERT_TRUE(world.RunUntil([&] { return !second.empty(); }, 5.0));
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdManagerTest, ACallbackThatAsksForTheNextVideoKeepsItsRequest)
{
    std::vector<bool> next;
    // The inner request is made while the outer callback is still running. If the manager cleared
    // its pending request after calling back, instead of before, it would wipe out the new one and
    // `next` would stay empty.
    manager->PlayReword(RewardADType::Reward1, [&](bool)
                        { manager->PlayReword(RewardADType::Reward1, [&](bool r) { next.push_back(r); }); });
    ads->Playing()->Listener->OnAdClose();
    ASSERT_TRUE(
        world.RunUntil([&] { return ads->Playing() != nullptr && ads->Playing()->Number == 1; }, 5.0));
    ads->Playing()->Listener->OnAdClose();
    ASSERT_TRUE(world.RunUntil([&] { return !next.empty(); }, 5.0));
    EXPECT_EQ(next, std::vector<bool>{false});
}

TEST(AdManagerStart, AFailedStartOrFailedLoadsLeaveThePoolEmptyAndEveryRequestFalse)
{
    for (const bool startFails : {true, false})
    {
        SCOPED_TRACE(startFails ? "start fails" : "loads fail");
        // A new fake and a new world for each pass, so that slots and log lines counted in one
        // failure mode do not carry over to the other.
        auto ads = std::make_shared<FakeAds>();
        ads->InitSucceeds = !startFails;
        ads->LoadsFail = !startFails;
        World world;
        sdk::Sdks::SetAds(ads);
        world.StartServices();
        world.Frames(1);
        ADManager* manager = ADManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->ReadyRewards(), 0u);
        // After a failed start no load is even asked for, so there are 0 slots. When loads fail,
        // the two preloads are recorded and nothing more.
        EXPECT_EQ(ads->Slots.size(), startFails ? 0u : 2u) << "failed loads are not retried";
        EXPECT_EQ(world.LogCount(startFails ? "廣告初始化失敗：no network" : "---- OnRewardError------no ad"),
                  startFails ? 1 : 2);

        std::vector<bool> results;
        manager->PlayReword(RewardADType::Reward1, [&](bool r) { results.push_back(r); });
        // The callback must not run inside PlayReword, even when the outcome is already known, so
        // a caller may finish its own setup after asking.
        EXPECT_TRUE(results.empty()) << "the answer always comes later";
        ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 5.0));
        EXPECT_EQ(results, std::vector<bool>{false});
        // A request that finds the pool empty does not start a load either: the counts are the
        // same as before it.
        EXPECT_EQ(ads->Slots.size(), startFails ? 0u : 2u);
    }
}

TEST(AdManagerStart, WithoutAnAdvertisingAccountTheServiceStaysOffWithOneLine)
{
    auto ads = std::make_shared<FakeAds>();
    World world;
    sdk::Sdks::SetAds(ads);
    services_test::Tables tables;
    // The row has no advertising account in it, which is what keeps the service off. The manager
    // still exists and still has to answer requests.
    tables.Cash = R"({"GameCashArray":[{"Id":3999,"AppId":1}]})";
    world.StartServices(tables);
    world.Frames(2);
    ADManager* manager = ADManager::Instance();
    EXPECT_FALSE(manager->Available());
    EXPECT_EQ(world.LogCount("广告服务未启动"), 1);
    EXPECT_TRUE(ads->Config.AppId.empty()) << "the SDK is never started";
    std::vector<bool> results;
    manager->PlayReword(RewardADType::Reward1, [&](bool r) { results.push_back(r); });
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 5.0));
    EXPECT_EQ(results, std::vector<bool>{false});
}

// ---- banners ---------------------------------------------------------------------------------

TEST_F(AdManagerTest, ABannerRequestWithNoBannerReadyAnswersNone)
{
    EXPECT_EQ(manager->PlayBanner(BannerType::Banner1, false, 0), nullptr);
    EXPECT_EQ(world.LogCount("----Banner广告对象池返回空-----"), 1);
}

TEST_F(AdManagerTest, ABannerClosedByThePlayerIsReloadedAndShownAgainTenSecondsLater)
{
    // The code is set before InitBanner, which does the loading. The fixture's launch step fills
    // reward slots only, as the test above shows by getting no banner.
    manager->BannerTypeCode = "945000002";
    manager->InitBanner();
    ASSERT_EQ(manager->ReadyBanners(), 2u);
    EXPECT_EQ(ads->BannerSlots[0].ExpressViewAcceptedHeight, 70.0f);
    EXPECT_EQ(ads->BannerSlots[0].ExpressViewAcceptedWidth, 720.0f);

    ADItem* shown = manager->PlayBanner(BannerType::Banner1, false, 0);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(ads->Shown);
    ads->Interaction->OnAdClose(ads->Shown.get());
    EXPECT_EQ(ads->Destroyed, 1);
    EXPECT_EQ(ads->BannerSlots.size(), 3u) << "the closed slot loads again";
    EXPECT_EQ(world.LogCount("程序关闭banner"), 1);

    // Together with the wait below this brackets the ten seconds: nothing may show after 9.5 s,
    // and a banner must show within the next 1.0 s, so by 10.5 s.
    world.RunFor(9.5);
    EXPECT_FALSE(ads->Shown);
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(ads->Shown); }, 1.0));
    EXPECT_EQ(world.LogCount("手动关闭自动再次播放Banner"), 1);
    auto* banner = dynamic_cast<services_test::FakeBanner*>(ads->Shown.get());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Interval, 30000);
}

// ---- the hand-over from the SDK's thread ------------------------------------------------------

// Reports sent from another thread, with nothing else ordering them against the main loop, reach
// the caller on the main loop. Run under ThreadSanitizer by the tsan stage.
TEST(HandOver, StressRewardReportsFromTheSdkThreadReachTheCallerOnTheMainLoop)
{
    auto ads = std::make_shared<FakeAds>();
    World world;
    sdk::Sdks::SetAds(ads);
    world.StartServices();
    world.Frames(1);
    ADManager* manager = ADManager::Instance();
    const std::thread::id mainThread = std::this_thread::get_id();

    constexpr int Rounds = 20;
    int answered = 0;
    int rewarded = 0;
    int offLoop = 0;
    for (int round = 0; round < Rounds; ++round)
    {
        manager->PlayReword(RewardADType::Reward1,
                            [&](bool r)
                            {
                                // Plain ints are enough because the callback is meant to run on
                                // the main loop. A call on another thread is counted in offLoop.
                                ++answered;
                                rewarded += r ? 1 : 0;
                                if (std::this_thread::get_id() != mainThread) ++offLoop;
                            });
        FakeVideo* video = ads->Playing();
        ASSERT_NE(video, nullptr);
        // A copy of the shared pointer, so the listener outlives the SDK thread's calls even if
        // the main loop lets go of the video meanwhile.
        std::shared_ptr<sdk::IRewardAdInteractionListener> listener = video->Listener;
        // Relaxed on purpose: the flag only ends the loop below and orders no other memory, so it
        // cannot hide missing synchronisation in the manager from ThreadSanitizer.
        std::atomic<bool> sent{false};
        std::thread sdkThread(
            [listener, &sent, round]
            {
                listener->OnAdShow();
                listener->OnVideoComplete();
                if (round % 3 != 0) listener->OnRewardVerify(true, 1, "体力");
                listener->OnAdClose();
                sent.store(true, std::memory_order_relaxed);
            });
        // The main loop keeps running while the SDK's thread reports.
        while (!sent.load(std::memory_order_relaxed))
            world.Frames(1);
        // Joined before the assertions, since an ASSERT returns from the test and destroying a
        // thread that is still joinable ends the process.
        sdkThread.join();
        ASSERT_TRUE(world.RunUntil([&] { return answered == round + 1; }, 5.0));
        // Waits for the reload so that the next round starts with a full pool and does not get its
        // false from an empty one.
        ASSERT_TRUE(world.RunUntil([&] { return manager->ReadyRewards() == 2u; }, 5.0));
    }
    EXPECT_EQ(answered, Rounds);
    // Rounds 0, 3, 6 and so on up to 18 send no reward. That is (20 + 2) / 3 = 7 rounds, leaving
    // 13 rewarded.
    EXPECT_EQ(rewarded, Rounds - (Rounds + 2) / 3);
    EXPECT_EQ(offLoop, 0);
}

} // namespace
