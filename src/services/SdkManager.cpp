#include "services/SdkManager.h"

#include "engine/log/Log.h"
#include "infra/tools/MyTools.h"
#include "services/BuildSettings.h"
#include "services/ads/ADConfig.h"
#include "services/ads/ADManager.h"
#include "services/compliance/TapAntiAddiction.h"
#include "services/restart/ResetLevel.h"
#include "services/sdk/Sdks.h"
#include "services/sdk/standin/StandInAds.h"
#include "services/sdk/standin/StandInAnalytics.h"
#include "services/sdk/standin/StandInCompliance.h"

// The base constructor has read the rows by now, so Init can pick one; called here, it resolves to
// GameConfig's own override.
SdkManager::GameConfig::GameConfig()
{
    TempAdId = std::string(BuildSettings::RewardAdUnit());
    Init();
}

void SdkManager::GameConfig::Init()
{
    BaseConfig<GameConfigTable>::Init();
    // Without a row, or without a table manager, the linked rows stay null and sysType stays
    // Android.
    if (initT == nullptr) return;
    TableManager* tables = TableManager::Instance();
    if (tables == nullptr) return;
    gameAnalysisTable = tables->GetTableById<::GameAnalysisTable>(initT->AnalysisId);
    gameCashTable = tables->GetTableById<::GameCashTable>(initT->CashId);
    gameChannelTable = tables->GetTableById<::GameChannelTable>(initT->ChannelId);
    gameAntiaddictionTable = tables->GetTableById<::GameAntiaddictionTable>(initT->AntiaddictionId);
    sysType = static_cast<SystemType>(initT->System);
}

void SdkManager::WakeUp()
{
    Singleton<SdkManager>::WakeUp();
    // The tables must be loaded before GameConfig is built, because its constructor reads the rows
    // and keeps pointers to them.
    if (TableManager* tables = TableManager::Instance()) tables->Init();
    m_CurGameConfig = std::make_unique<GameConfig>();

    const GameConfig& config = *m_CurGameConfig;
    if (config.InitT() == nullptr)
        engine::Log::Warning("服务配置缺失：没有游戏配置（GameConfigTable 没有行），广告与防沉迷不启动");
    // A missing row leaves the matching ADConfig text as it was.
    if (config.GameCashTable() != nullptr) ADConfig::ADAPPID = std::to_string(config.GameCashTable()->AppId);
    if (config.InitT() != nullptr) ADConfig::ADAPPNAME = config.InitT()->GameName;
    if (config.GameChannelTable() != nullptr)
        MyTools::Log(GlobalEnum::DebugColor::Normal, "当前渠道" + config.GameChannelTable()->Discription);

    InstallStandIns();
    m_UmengMgr = std::make_unique<UmengManager>();
}

void SdkManager::InstallStandIns()
{
    // A test that installed its own SDKs keeps them.
    const sdk::StandInSettings settings = sdk::StandInSettings::Current();
    if (!sdk::Sdks::Ads())
    {
        sdk::Sdks::SetAds(sdk::StandInAds::Create(&GetEngine(), settings.Ads));
        // The flag marks this place as ours to clear in TearDown; an SDK found already installed
        // leaves it false.
        m_OwnsAds = true;
    }
    // The stand-in's card names the reward as the player gets it: the restarts a video pays for
    // (the request keeps its own name for it).
    if (auto standIn = std::dynamic_pointer_cast<sdk::StandInAds>(sdk::Sdks::Ads()))
        standIn->SetRewardWords([](const sdk::AdSlot&) { return ResetLevel::RewardWords(); });
    if (!sdk::Sdks::Analytics())
    {
        sdk::Sdks::SetAnalytics(std::make_shared<sdk::StandInAnalytics>());
        m_OwnsAnalytics = true;
    }
    if (!sdk::Sdks::Compliance())
    {
        sdk::Sdks::SetCompliance(std::make_shared<sdk::StandInCompliance>(&GetEngine(), settings.Compliance));
        m_OwnsCompliance = true;
    }
}

void SdkManager::Start()
{
    if (ADManager* ads = ADManager::Instance()) ads->Init();
    if (m_UmengMgr) m_UmengMgr->Init();

    const GameAntiaddictionTable* compliance =
        m_CurGameConfig ? m_CurGameConfig->GameAntiaddictionTable() : nullptr;
    if (compliance == nullptr)
    {
        // With no configuration row WakeUp has already logged a warning, so a second one is held
        // back.
        if (m_CurGameConfig && m_CurGameConfig->InitT() != nullptr)
            engine::Log::Warning("防沉迷未启动：配置表缺少防沉迷账号（GameAntiaddictionTable）");
        return;
    }
    // A row with another id leaves compliance off and logs nothing.
    if (compliance->Id == ComplianceRowId) TapAntiAddiction::Instance().Init(compliance->ClientId);
}

void SdkManager::TearDown()
{
    Singleton<SdkManager>::TearDown();
    // The stand-ins follow this scene's engine: they go with it.
    if (m_OwnsAds) sdk::Sdks::SetAds(nullptr);
    if (m_OwnsAnalytics) sdk::Sdks::SetAnalytics(nullptr);
    if (m_OwnsCompliance) sdk::Sdks::SetCompliance(nullptr);
    // Reset so that a later TearDown can't clear SDKs installed by something else since.
    m_OwnsAds = m_OwnsAnalytics = m_OwnsCompliance = false;
}
