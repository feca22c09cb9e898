// Start-up from the configuration tables: which row is the configuration, what the advertising
// SDK is told, when the compliance kit starts, and what stays off when rows are missing.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "services/BuildSettings.h"
#include "services/analytics/UmengManager.h"
#include "services/sdk/standin/StandInCompliance.h"

namespace
{

using services_test::Tables;
using services_test::World;

TEST(ServiceConfig, TheFirstRowOfTheGameConfigurationIsTheConfiguration)
{
    World world;
    Tables tables;
    // The rows differ in name, system and cash id, so each check below can tell which row was
    // used.
    tables.GameConfig = R"({"GameConfigArray":[
        {"Id":1,"GameName":"First","System":1,"AnalysisId":2001,"CashId":3002,"ChannelId":4001,"AntiaddictionId":6001},
        {"Id":2,"GameName":"Second","System":0,"AnalysisId":2001,"CashId":3001,"ChannelId":4001,"AntiaddictionId":6001}]})";
    // Row 3002 stands second, so finding it proves that the lookup goes by Id and not by position.
    tables.Cash = R"({"GameCashArray":[{"Id":3001,"AppId":5000001},{"Id":3002,"AppId":700}]})";
    SdkManager& services = world.StartServices(tables);

    const SdkManager::GameConfig* config = services.CurGameConfig();
    ASSERT_NE(config, nullptr);
    // Assertions rather than expectations guard the pointers that the following lines dereference.
    ASSERT_NE(config->InitT(), nullptr);
    EXPECT_EQ(config->Tables().size(), 2u);
    EXPECT_EQ(config->InitT()->GameName, "First");
    EXPECT_EQ(config->SysType(), SdkManager::SystemType::Ios);
    ASSERT_NE(config->GameCashTable(), nullptr);
    EXPECT_EQ(config->GameCashTable()->Id, 3002);
    EXPECT_EQ(ADConfig::ADAPPID, "700") << "plain decimal, no leading zeros";
    EXPECT_EQ(ADConfig::ADAPPNAME, "First");
    EXPECT_FALSE(ADConfig::ADDEBUG);
    EXPECT_EQ(config->TempAdId, BuildSettings::RewardAdUnit());
    EXPECT_EQ(config->TempAdId.size(), 9u);
    // GetTable takes a predicate and searches all the rows, so it reaches the second one too. When
    // no row matches, as with Id 3, it returns null.
    ASSERT_NE(config->GetTable([](const GameConfigTable& row) { return row.GameName == "Second"; }), nullptr);
    EXPECT_EQ(config->GetTable([](const GameConfigTable& row) { return row.Id == 3; }), nullptr);
}

TEST(ServiceConfig, TheComplianceKitStartsOnlyForItsOwnRow)
{
    // Each pass builds its own World, whose constructor resets the singletons and the SDK
    // registry, so the second row inherits nothing from the first.
    for (const int row : {6001, 6002})
    {
        SCOPED_TRACE(row);
        World world;
        Tables tables;
        tables.GameConfig = R"({"GameConfigArray":[{"Id":1,"GameName":"Q","CashId":3001,"ChannelId":4001,
            "AnalysisId":2001,"AntiaddictionId":)" +
                            std::to_string(row) + "}]}";
        // The compliance table holds a matching row in both passes. With 6002 the kit therefore
        // stays off because of the id, not because data is missing.
        tables.Compliance =
            R"({"GameAntiaddictionArray":[{"Id":)" + std::to_string(row) + R"(,"ClientId":"kit-game-id"}]})";
        world.StartServices(tables);
        world.Frames(1);
        auto kit = std::dynamic_pointer_cast<sdk::StandInCompliance>(sdk::Sdks::Compliance());
        ASSERT_TRUE(kit);
        if (row == SdkManager::ComplianceRowId)
        {
            EXPECT_EQ(kit->GameIdentifier(), "kit-game-id");
            ASSERT_EQ(kit->Startups().size(), 1u);
            // The player is identified to the kit by the device identifier with "0" appended.
            EXPECT_EQ(kit->Startups()[0], world.app->DeviceUniqueIdentifier() + "0");
        }
        else
        {
            // For any other row the kit is registered but gets neither a game identifier nor a
            // start-up call.
            EXPECT_TRUE(kit->GameIdentifier().empty());
            EXPECT_TRUE(kit->Startups().empty());
        }
    }
}

TEST(ServiceConfig, TheShippedTablesTurnEveryServiceOn)
{
    World world;
    TableManager::Instance(); // the shipped tables, through the resource loader
    // Adds the component directly instead of calling World::StartServices, which would replace the
    // shipped tables with the ones written in the test support.
    SdkManager& services = world.engine.GetScene().CreateGameObject("SdkManager").AddComponent<SdkManager>();
    world.Frames(2);
    ASSERT_NE(services.CurGameConfig()->InitT(), nullptr);
    EXPECT_FALSE(ADConfig::ADAPPID.empty());
    EXPECT_TRUE(ADManager::Instance()->Available());
    EXPECT_FALSE(services.UmengMgr()->Off());
    auto kit = std::dynamic_pointer_cast<sdk::StandInCompliance>(sdk::Sdks::Compliance());
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->Startups().size(), 1u);
    EXPECT_EQ(world.LogCount("服务配置缺失"), 0);
    // This ending is shared by the advertising and compliance messages checked in the tests below,
    // so one search covers both services.
    EXPECT_EQ(world.LogCount("未启动"), 0);
}

TEST(ServiceConfig, WithoutTablesTheServicesThatNeedThemStayOffWithOneLineEach)
{
    World world;
    Tables tables;
    // Only the game configuration is empty; the other tables keep their default rows. Without a
    // first row nothing refers to them.
    tables.GameConfig = R"({"GameConfigArray":[]})";
    SdkManager& services = world.StartServices(tables);
    world.Frames(2);
    EXPECT_EQ(services.CurGameConfig()->InitT(), nullptr);
    // World cleared this process-wide value when it was built, so it is still empty only if
    // start-up wrote nothing to it.
    EXPECT_TRUE(ADConfig::ADAPPID.empty());
    EXPECT_FALSE(ADManager::Instance()->Available());
    EXPECT_EQ(world.LogCount("服务配置缺失"), 1);
    EXPECT_EQ(world.LogCount("广告服务未启动"), 1);
    // Analytics needs nothing from the tables.
    EXPECT_FALSE(services.UmengMgr()->Off());
    auto kit = std::dynamic_pointer_cast<sdk::StandInCompliance>(sdk::Sdks::Compliance());
    EXPECT_TRUE(kit->Startups().empty());
}

TEST(ServiceConfig, AMissingComplianceRowLeavesTheKitOffWithOneLine)
{
    World world;
    Tables tables;
    // The game configuration still refers to row 6001, so the reference is there and only its
    // target is absent.
    tables.Compliance = R"({"GameAntiaddictionArray":[]})";
    world.StartServices(tables);
    world.Frames(2);
    EXPECT_EQ(world.LogCount("防沉迷未启动"), 1);
    EXPECT_EQ(world.LogCount("GameAntiaddictionTables表没有找到 Id：6001"), 1);
    // The missing compliance row affects that service alone; advertising starts as usual.
    EXPECT_TRUE(ADManager::Instance()->Available());
}

TEST(ServiceConfig, TheAnalyticsKeyMustBeWellFormedAndIsNeverLogged)
{
    // This also rules out an empty key, which the search at the end would find in every message.
    EXPECT_TRUE(UmengManager::WellFormedAppKey(UmengManager::APPKEY()));
    // One case for each rule: empty, upper-case letters, 23 characters instead of 24, and a letter
    // outside the hexadecimal digits.
    for (const char* bad :
         {"", "5F3C2A1B0E9D8C7B6A594837", "5f3c2a1b0e9d8c7b6a59483", "5f3c2a1b0e9d8c7b6a59483g"})
        EXPECT_FALSE(UmengManager::WellFormedAppKey(bad)) << bad;

    World world;
    world.StartServices();
    world.Frames(2);
    // Goes through everything captured since the world was built, at whatever level it was logged,
    // after two frames have let the launch step run.
    for (const auto& entry : world.log.Entries())
        EXPECT_EQ(entry.Message.find(UmengManager::APPKEY()), std::string::npos) << entry.Message;
}

} // namespace
