/*
 * Passes a restart's needs on to the level store, the ad manager and analytics, and copes with
 * either of the last two being absent.
 */
#include "core/store/Levels.h"
#include "engine/log/Log.h"
#include "infra/tools/MyTools.h"
#include "services/SdkManager.h"
#include "services/ads/ADManager.h"
#include "services/restart/IRestartServices.h"

std::int32_t GameRestartServices::AdCount() const
{
    return Core::Game::Levels::AdCount();
}

void GameRestartServices::SaveAd(std::int32_t count)
{
    Core::Game::Levels::SaveAd(count);
}

void GameRestartServices::PlayReword(RewardADType type, Delegate<void(bool)> callBack)
{
    if (ADManager* ads = ADManager::Instance())
    {
        ads->PlayReword(type, std::move(callBack));
        return;
    }
    engine::Log::Warning("没有广告管理器：重置广告无法播放");
    // Answering false at once ends the caller's wait; ResetLevel would otherwise ignore presses
    // until its timeout.
    MyTools::Notify(callBack, false);
}

void GameRestartServices::Event(const std::string& eventInfo)
{
    SdkManager* services = SdkManager::Instance();
    if (UmengManager* analytics = services != nullptr ? services->UmengMgr() : nullptr)
        analytics->Event(eventInfo);
}
