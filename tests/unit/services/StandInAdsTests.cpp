// The stand-in advertising SDK through the ad manager, as a player meets it: the card over the
// game, its countdown, its close button, and each failure mode. Reports come from the SDK's own
// thread (and, as in the browser, from the main loop).
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/input/KeyCode.h"
#include "services/sdk/standin/AdCard.h"
#include "services/sdk/standin/StandInAds.h"

namespace
{

using sdk::AdCard;
using sdk::AdsMode;
using services_test::World;

class StandInAdsTest : public ::testing::TestWithParam<sdk::StandInAds::ReportThread>
{
protected:
    // Starts the services with the stand-in in `mode` and waits for both slots to fill (when
    // the mode fills them).
    void Start(AdsMode mode)
    {
        sdk::StandInSettings settings;
        settings.Ads = mode;
        settings.Compliance.clear();
        sdk::StandInSettings::SetCurrent(settings);
        sdk::Sdks::SetAds(sdk::StandInAds::Create(&world.engine, mode, GetParam()));
        world.StartServices();
        world.Frames(1);
        manager = ADManager::Instance();
        // InitFail and LoadError never bring a slot to ready, so waiting for two would fail here;
        // they get a fixed second instead. NoFill, RewardRefused and NeverAnswer do fill both
        // slots, and their failure shows only once a video is asked for.
        if (mode != AdsMode::InitFail && mode != AdsMode::LoadError)
            ASSERT_TRUE(world.RunUntil([&] { return manager->ReadyRewards() == 2u; }, 2.0));
        else
            world.RunFor(1.0);
    }
    void Play()
    {
        // Each answer is appended, not overwritten: an empty list means undecided, and a second
        // answer to one request would show as a second entry.
        manager->PlayReword(RewardADType::Reward1, [this](bool r) { results.push_back(r); });
    }
    // Searches the scene on every call, so null means that no card is up. A pointer kept from an
    // earlier call must not be used once the card has closed.
    AdCard* Card() { return AdCard::Find(world.engine.GetScene()); }
    // A finger's press and release on the card's close button.
    void TapClose()
    {
        AdCard* card = Card();
        // Without a card this leaves only the helper, before the null pointer is used; the calling
        // test carries on with its next line.
        ASSERT_NE(card, nullptr);
        engine::PointerEvent e;
        e.Id = 7;
        e.Position = {card->CloseButtonCentre().x, card->CloseButtonCentre().y};
        e.Phase = engine::PointerPhase::Down;
        world.app->GetInput().PushPointer(e);
        // Frames pass between press and release, so the two are handled as separate steps. The
        // same event is pushed again with only its phase changed, which keeps the finger id and
        // the position equal.
        world.Frames(2);
        e.Phase = engine::PointerPhase::Up;
        world.app->GetInput().PushPointer(e);
        world.Frames(1);
    }

    World world;
    // Null until Start has run, so every test calls Start before Play.
    ADManager* manager = nullptr;
    std::vector<bool> results;
};

TEST_P(StandInAdsTest, WatchingToTheEndAndClosingGivesTheRewardOnceTheCardIsGone)
{
    Start(AdsMode::Fill);
    Play();
    world.Frames(1);
    AdCard* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CountdownText(), "倒计时 5 秒");
    EXPECT_EQ(world.engine.GetTime().TimeScale(), 0.0f) << "the game stands still under the card";
    EXPECT_TRUE(world.app->GetInput().Captured());
    ASSERT_NE(world.engine.GetScene().Find(AdCard::CloseButtonName), nullptr);

    // Of the 5 seconds about 2.5 are left, and the text says 3: the count is rounded up. It moves
    // although the time scale is 0, so it does not follow the game's scaled time.
    world.RunFor(2.5);
    EXPECT_EQ(card->CountdownText(), "倒计时 3 秒");
    ASSERT_TRUE(world.RunUntil([&] { return card->CountdownFinished(); }, 4.0));
    EXPECT_EQ(card->CountdownText(), "倒计时 0 秒");
    // A further second under the finished card gives an early answer time to arrive, which the
    // next check would catch.
    world.RunFor(1.0);
    EXPECT_TRUE(results.empty()) << "nothing is decided while the card is up";
    const auto heard = world.AdStages();
    EXPECT_EQ(std::vector<std::string>(heard.end() - 4, heard.end()),
              (std::vector<std::string>{"request", "show", "complete", "reward"}))
        << "the reports are heard as they come, under the card";

    TapClose();
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(world.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(world.app->GetInput().Captured());
    // The card goes within the tap's own frames, but the answer may come later, so it gets up to 2
    // seconds.
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{true});
    // One answer per request: the extra second would let a repeated one show up.
    world.RunFor(1.0);
    EXPECT_EQ(results.size(), 1u);

    const auto stages = world.AdStages();
    const std::vector<std::string> played(stages.begin() + 3, stages.end()); // after init and two loads
    EXPECT_EQ(played,
              (std::vector<std::string>{"request", "show", "complete", "reward", "close", "result", "load"}));
    // The list above already proves that there is a result entry, so this loop cannot pass by
    // finding none.
    for (const auto& e : world.EventsOf("ad"))
    {
        if (e["stage"] == "result")
        {
            EXPECT_EQ(e["value"], true);
        }
    }
}

TEST_P(StandInAdsTest, ClosingBeforeTheEndGivesNothing)
{
    Start(AdsMode::Fill);
    Play();
    world.Frames(1);
    // About 2 of the 5 seconds have run when the card is closed, so the video counts as not
    // watched.
    world.RunFor(2.0);
    TapClose();
    EXPECT_EQ(Card(), nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(world.LogCount("----发放广告奖励------"), 0);
}

TEST_P(StandInAdsTest, TheBackKeyClosesTheCardAndNeverReachesTheGame)
{
    Start(AdsMode::Fill);
    Play();
    world.Frames(1);
    ASSERT_NE(Card(), nullptr);
    world.app->GetInput().PushKey(engine::BackKey, true);
    world.Frames(1);
    EXPECT_EQ(Card(), nullptr);
    // The key is still held at this point, since its release is pushed only on the next line; the
    // game sees no press because the card used it up.
    EXPECT_FALSE(world.app->GetInput().GetKeyDown(engine::BackKey)) << "the card took it";
    world.app->GetInput().PushKey(engine::BackKey, false);
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_P(StandInAdsTest, ARefusedRewardGivesNothingEvenAfterTheWholeVideo)
{
    Start(AdsMode::RewardRefused);
    Play();
    world.Frames(1);
    AdCard* card = Card();
    ASSERT_NE(card, nullptr);
    // The limit of 6 seconds leaves room for the 5-second countdown. The video runs through just
    // as in Fill mode, and only the reward's verdict differs.
    ASSERT_TRUE(world.RunUntil([&] { return card->CountdownFinished(); }, 6.0));
    card->Close();
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(world.LogCount("----广告RewardFail------"), 1);
}

TEST_P(StandInAdsTest, WithoutFillTheCardSaysSoAndTheAnswerIsFalse)
{
    Start(AdsMode::NoFill);
    Play();
    world.Frames(1);
    AdCard* card = Card();
    ASSERT_NE(card, nullptr);
    // Start has already seen both slots ready, so the missing fill comes to light only when the
    // video is shown. There is no countdown to wait for, and the card can be closed straight away.
    EXPECT_TRUE(card->NoFill());
    EXPECT_EQ(card->CountdownText(), AdCard::NoFillText);
    TapClose();
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_P(StandInAdsTest, AVideoThatNeverAnswersShowsNothingAndNeverDecides)
{
    Start(AdsMode::NeverAnswer);
    Play();
    // Twice the length of a whole countdown, so a late card or answer would have turned up. The
    // request simply stays pending.
    world.RunFor(10.0);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(manager->RequestPending());
}

TEST_P(StandInAdsTest, AFailedStartAnswersFalseWithoutACard)
{
    Start(AdsMode::InitFail);
    EXPECT_EQ(manager->ReadyRewards(), 0u);
    EXPECT_EQ(world.LogCount("廣告初始化失敗："), 1);
    // Asking is allowed even though nothing is ready: the callback still gets its one answer,
    // false.
    Play();
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Card(), nullptr);
}

TEST_P(StandInAdsTest, FailedLoadsAreNotRetriedAndAnswerFalseWithoutACard)
{
    Start(AdsMode::LoadError);
    // With the second spent in Start this makes 4 seconds of waiting. The count stays at 2, one
    // error for each slot, so neither was loaded again.
    world.RunFor(3.0);
    EXPECT_EQ(manager->ReadyRewards(), 0u);
    EXPECT_EQ(world.LogCount("---- OnRewardError------"), 2);
    Play();
    ASSERT_TRUE(world.RunUntil([&] { return !results.empty(); }, 2.0));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Card(), nullptr);
}

TEST_P(StandInAdsTest, APlayingBannerIsABarAtTheBottomOfTheScreen)
{
    Start(AdsMode::Fill);
    // The banner code is set before InitBanner, which starts the loading that the next line waits
    // for.
    manager->BannerTypeCode = "945000002";
    manager->InitBanner();
    ASSERT_TRUE(world.RunUntil([&] { return manager->ReadyBanners() == 2u; }, 2.0));
    ASSERT_NE(manager->PlayBanner(BannerType::Banner1, true, 30), nullptr);
    engine::GameObject* bar = world.engine.GetScene().Find("AdBannerBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetTransform().LocalPosition().y, 35.0f);
    auto ads = std::dynamic_pointer_cast<sdk::StandInAds>(sdk::Sdks::Ads());
    ads->CloseBanner();
    world.Frames(1);
    EXPECT_EQ(world.engine.GetScene().Find("AdBannerBar"), nullptr);
    EXPECT_EQ(world.LogCount("ExpressAdInteractionListener=>>>>>banner關閉"), 1);
}

INSTANTIATE_TEST_SUITE_P(ReportThreads, StandInAdsTest,
                         ::testing::Values(sdk::StandInAds::ReportThread::Own,
                                           sdk::StandInAds::ReportThread::Main),
                         [](const ::testing::TestParamInfo<sdk::StandInAds::ReportThread>& thread) {
                             // The returned text replaces the running index in the test names, so
                             // a failure tells which report thread it happened on. GoogleTest
                             // needs these names to be unique and free of spaces.
                             return thread.param == sdk::StandInAds::ReportThread::Own ? "SdkThread"
                                                                                       : "MainLoop";
                         });

} // namespace
