// The analytics wrapper and its stand-in, the player identifier and the compliance kit's
// messages, and the stand-ins' settings.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "services/analytics/UmengManager.h"
#include "services/sdk/standin/StandInAnalytics.h"
#include "services/sdk/standin/StandInCompliance.h"

namespace
{

using services_test::World;

std::vector<std::string> AnalyticsNames(const World& world)
{
    std::vector<std::string> names;
    for (const auto& e : world.EventsOf("analytics"))
        names.push_back(e.value("event", ""));
    return names;
}

TEST(Analytics, EventsReachTheEngineSinkAndEarlyOnesAreKeptUntilTheStart)
{
    World world;
    SdkManager& services = world.StartServices();
    UmengManager& umeng = *services.UmengMgr();
    umeng.Event("reset4"); // before the launch step
    EXPECT_TRUE(AnalyticsNames(world).empty());
    world.Frames(1);
    // The early event is not lost: the first frame starts the service, which sends the kept event
    // on and logs how many there were.
    EXPECT_EQ(world.LogCount("1 event(s) sent before the analytics service started"), 1);

    umeng.Event(std::string(UmengManager::ADRESETEVENT));
    umeng.FinishLevel(0);
    umeng.Event(UmengManager::CLICKLV + std::to_string(0));
    umeng.StartLevel(3);
    EXPECT_EQ(AnalyticsNames(world),
              (std::vector<std::string>{"reset4", "adsreset0", "level.finish", "clicklv0", "level.start"}));
    const auto events = world.EventsOf("analytics");
    // The two level events carry different forms of the level: finishing sends the bare number,
    // "0", while starting sends it with the click prefix, "clicklv3".
    EXPECT_EQ(events[2]["values"]["level"], "0");
    EXPECT_EQ(events[4]["values"]["level"], "clicklv3");
    EXPECT_EQ(world.LogCount("sent before the analytics service started"), 1) << "one warning only";
}

TEST(Analytics, TheKeptEventsAreBounded)
{
    World world;
    // Made directly, without starting the services, so nothing calls Init until the test does and
    // the events pile up.
    sdk::StandInAnalytics analytics;
    for (std::size_t i = 0; i < sdk::StandInAnalytics::MaxKept + 10; ++i)
        analytics.Event("e" + std::to_string(i));
    EXPECT_EQ(analytics.KeptCount(), sdk::StandInAnalytics::MaxKept);
    analytics.Init("key", "local");
    const auto names = AnalyticsNames(world);
    ASSERT_EQ(names.size(), sdk::StandInAnalytics::MaxKept);
    // With ten more events than fit, e0 to e9 are dropped and e10 becomes the oldest one kept.
    EXPECT_EQ(names.front(), "e10") << "the newest are kept";
    EXPECT_EQ(world.LogCount("10 older one(s) did not fit"), 1);
}

// ---- the player identifier and the kit ----------------------------------------------------

class ComplianceTest : public ::testing::Test
{
protected:
    // Starts the services with the kit following `script`, and runs the launch frame. The script
    // must be a valid one, because the parsed result is used without a check.
    void Start(const char* script)
    {
        sdk::StandInSettings settings;
        settings.Compliance = *sdk::StandInSettings::ParseCompliance(script);
        // Set before StartServices, so that the kit created during the start picks up this script.
        sdk::StandInSettings::SetCurrent(settings);
        world.StartServices();
        world.Frames(1);
        kit = std::dynamic_pointer_cast<sdk::StandInCompliance>(sdk::Sdks::Compliance());
        ASSERT_TRUE(kit);
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& e : world.EventsOf("compliance"))
            codes.push_back(e.value("code", 0));
        return codes;
    }

    World world;
    // Shared ownership, so a test can still read the kit after it has been taken out of Sdks.
    std::shared_ptr<sdk::StandInCompliance> kit;
};

TEST_F(ComplianceTest, ALoginStoresTheIdentifierAndTheNextRunStartsWithIt)
{
    const std::string device = world.app->DeviceUniqueIdentifier();
    Start("500");
    // A fresh identifier is the device's identifier followed by a counter that starts at 0.
    ASSERT_EQ(kit->Startups(), std::vector<std::string>{device + "0"});
    world.Frames(2);
    EXPECT_EQ(Codes(), std::vector<int>{500});
    EXPECT_EQ(world.app->Prefs().GetString(TapAntiAddiction::IdentifyKey), device + "0");
    EXPECT_FALSE(world.app->Prefs().Dirty()) << "saved at once";
    EXPECT_TRUE(kit->InGame());
    EXPECT_EQ(world.LogCount("--------------------------------------------------------------code:500"), 1);

    // The next run of the process: the stored identifier, no fresh one.
    sdk::Sdks::SetCompliance(nullptr);
    // Forgets the state held in memory, as a new process would, while the world's preferences
    // stay. What Init finds below can then come from storage.
    TapAntiAddiction::ResetForTests();
    auto next =
        std::make_shared<sdk::StandInCompliance>(&world.engine, std::vector<sdk::ComplianceMessage>{});
    // Installed before Init, which starts the kit up with the identifier. Its script is empty, so
    // no message disturbs the check.
    sdk::Sdks::SetCompliance(next);
    TapAntiAddiction::Instance().Init("kit");
    EXPECT_EQ(next->Startups(), std::vector<std::string>{device + "0"});
}

TEST_F(ComplianceTest, ATimeLimitThenALogoutIdentifiesAgainWithTheNextFreshIdentifier)
{
    const std::string device = world.app->DeviceUniqueIdentifier();
    // Startup uses identifier 0. The first limit and logout lead to 1, the lone logout after it to
    // nothing, the second limit and logout to 2, and the third pair to 2 again: four startups from
    // seven messages.
    Start("limit,logout,logout,limit,logout,limit,logout");
    world.RunFor(0.5);
    EXPECT_EQ(Codes(), (std::vector<int>{1030, 1000, 1000, 1030, 1000, 1030, 1000}));
    // A logout without a time limit before it does not identify again; after three fresh
    // identifiers the third is used again.
    EXPECT_EQ(kit->Startups(),
              (std::vector<std::string>{device + "0", device + "1", device + "2", device + "2"}));
    EXPECT_FALSE(TapAntiAddiction::Instance().NoAdult());
}

TEST_F(ComplianceTest, AnAlertIsOnlyLoggedAndForwarded)
{
    std::vector<AddictionCallbackType> forwarded;
    Start("alert");
    // Added after Start, which has already run one frame; the alert arrives in the frames that
    // follow, so the handler still sees it.
    TapAntiAddiction::Instance().InfoMsgNotify += Delegate<void(AddictionCallbackType, sdk::ComplianceExtra)>(
        [&](AddictionCallbackType code, sdk::ComplianceExtra) { forwarded.push_back(code); });
    world.Frames(2);
    EXPECT_EQ(forwarded,
              std::vector<AddictionCallbackType>{AddictionCallbackType::CALLBACK_CODE_OPEN_ALERT_TIP});
    // An alert is not a login, so no identifier is stored, and it neither quits nor identifies the
    // player again.
    EXPECT_FALSE(world.app->Prefs().HasKey(TapAntiAddiction::IdentifyKey));
    EXPECT_FALSE(world.app->QuitRequested());
    EXPECT_EQ(kit->Startups().size(), 1u);
}

TEST_F(ComplianceTest, AStopQuitsThroughTheQuitPathAtItsMoment)
{
    int quits = 0;
    // Replaces the default quit path in order to count the calls, but still quits the application
    // so that the rest of the stop can be observed.
    TapAntiAddiction::SetQuitPath(
        [&]
        {
            ++quits;
            world.app->Quit();
        });
    Start("500,stop@2");
    // The stop is due at 2 s. At 1.5 s only the login has come, and the wait below allows one more
    // second for the stop.
    world.RunFor(1.5);
    EXPECT_EQ(Codes(), std::vector<int>{500});
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(world.RunUntil([&] { return world.app->QuitRequested(); }, 1.0));
    EXPECT_EQ(Codes(), (std::vector<int>{500, 9002}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(kit->Logouts(), 0) << "the last code is the stop itself, so the kit is not told to log out";
    EXPECT_EQ(world.EventsOf("quit").size(), 1u);
}

TEST(ComplianceKit, LogoutAfterALoginTellsTheKitBeforeQuitting)
{
    World world;
    world.StartServices();
    world.Frames(3); // the default script: a login
    auto kit = std::dynamic_pointer_cast<sdk::StandInCompliance>(sdk::Sdks::Compliance());
    ASSERT_TRUE(kit->InGame());
    // Here the last code is the login, so Logout tells the kit first. In the test above the last
    // code was the stop, and the kit was not told.
    TapAntiAddiction::Instance().Logout();
    EXPECT_EQ(kit->Logouts(), 1);
    EXPECT_FALSE(kit->InGame());
    EXPECT_TRUE(world.app->QuitRequested()) << "the default quit path asks the application to stop";
}

// ---- settings ---------------------------------------------------------------------------------

TEST(StandInSettings, AdsModesAndComplianceScriptsParseOrAreRefused)
{
    // Goes from name to mode and back, so a mode whose two tables disagree is caught.
    for (const char* name : {"fill", "no-fill", "init-fail", "load-error", "reward-refused", "never-answer"})
    {
        const auto mode = sdk::StandInSettings::ParseAdsMode(name);
        ASSERT_TRUE(mode) << name;
        EXPECT_EQ(sdk::StandInSettings::AdsModeName(*mode), name);
    }
    EXPECT_FALSE(sdk::StandInSettings::ParseAdsMode("always"));

    // Spaces around an entry are ignored, a word such as "stop" becomes its code, 9002, and an
    // entry without "@" has no time.
    const auto script = sdk::StandInSettings::ParseCompliance(" 500, stop@3.5 ,1095");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[1].Code, 9002);
    EXPECT_EQ((*script)[1].At, 3.5);
    EXPECT_FALSE((*script)[2].At);
    // "none" is a valid script with no messages, unlike the empty text below, which is refused.
    EXPECT_TRUE(sdk::StandInSettings::ParseCompliance("none")->empty());
    // Refused here: empty text or a trailing comma, a missing, negative, non-numeric or huge time,
    // a negative code, and an unknown word.
    for (const char* bad : {"", "500,", "stop@", "stop@-1", "stop@x", "-3", "hello", "500@1e9"})
        EXPECT_FALSE(sdk::StandInSettings::ParseCompliance(bad)) << bad;
}

TEST(StandInSettings, TheOptionsAreTakenOutOfTheCommandLine)
{
    std::vector<std::string> args{
        "quorlet", "--headless", "--ads", "no-fill", "--frames", "10", "--compliance=500,stop@1"};
    // These pointers refer to the strings in `args`, so that vector must not change while argv is
    // in use.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    sdk::StandInSettings settings;
    EXPECT_FALSE(sdk::StandInSettings::TakeOptions(argc, argv.data(), settings));
    // Seven arguments went in. "--ads" with its separate value and the single "--compliance="
    // argument are removed, which leaves four, and the closing null moves down to index 4.
    ASSERT_EQ(argc, 4);
    EXPECT_EQ(std::string(argv[1]), "--headless");
    EXPECT_EQ(std::string(argv[3]), "10");
    EXPECT_EQ(argv[4], nullptr);
    EXPECT_EQ(settings.Ads, sdk::AdsMode::NoFill);
    EXPECT_EQ(settings.Compliance.size(), 2u);

    std::vector<std::string> bad{"quorlet", "--ads", "sometimes"};
    std::vector<char*> badv{bad[0].data(), bad[1].data(), bad[2].data(), nullptr};
    int badc = 3;
    // The result holds a message only when something is wrong. value_or turns a missing message
    // into empty text, so the search fails the test instead of throwing.
    EXPECT_NE(sdk::StandInSettings::TakeOptions(badc, badv.data(), settings).value_or("").find("--ads needs"),
              std::string::npos);
    std::vector<std::string> missing{"quorlet", "--compliance"};
    std::vector<char*> missingv{missing[0].data(), missing[1].data(), nullptr};
    int missingc = 2;
    EXPECT_NE(sdk::StandInSettings::TakeOptions(missingc, missingv.data(), settings)
                  .value_or("")
                  .find("needs a value"),
              std::string::npos);
}

TEST(StandInSettings, TheEnvironmentChoosesWhenNoOptionDid)
{
    ::setenv("QUORLET_ADS", "reward-refused", 1);
    ::setenv("QUORLET_COMPLIANCE", "limit", 1);
    auto settings = sdk::StandInSettings::FromEnvironment();
    // Read after FromEnvironment, as it tells whether that reading met a bad value. It is asked
    // again after the second reading below.
    EXPECT_FALSE(sdk::StandInSettings::EnvironmentProblem());
    EXPECT_EQ(settings.Ads, sdk::AdsMode::RewardRefused);
    ASSERT_EQ(settings.Compliance.size(), 1u);
    EXPECT_EQ(settings.Compliance[0].Code, 1030);

    ::setenv("QUORLET_ADS", "bogus", 1);
    settings = sdk::StandInSettings::FromEnvironment();
    // An unknown mode falls back to Fill and does not stop the start; the problem text names the
    // variable so the user can find it.
    EXPECT_EQ(settings.Ads, sdk::AdsMode::Fill);
    const Base::Failure problem = sdk::StandInSettings::EnvironmentProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("QUORLET_ADS"), std::string::npos);
    ::unsetenv("QUORLET_ADS");
    ::unsetenv("QUORLET_COMPLIANCE");
}

} // namespace
