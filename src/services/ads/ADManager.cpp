/*
 * Runs rewarded videos and banners over pools of preloaded slots. Once the SDK reports a
 * successful start, the reward slots are created and each begins loading; a loaded slot puts
 * itself in a queue, a play request takes the oldest one out, and the closing of its ad loads it
 * again. Reports of a playing video come through the shared report queue to RouteResult, which
 * schedules a delayed answer for the deciding ones. Deliver then compares request numbers and
 * calls the waiting callback. Init has to come first, because it makes the scheduler and the hook
 * that drains the reports.
 */
#include "services/ads/ADManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "infra/timers/TimeMgr.h"
#include "infra/tools/MyTools.h"
#include "services/SdkManager.h"
#include "services/ServiceEvents.h"
#include "services/ads/ADConfig.h"
#include "services/sdk/Sdks.h"

namespace
{
// A null slot becomes an absent value, so an event for a request that found no slot carries no
// slot number.
std::optional<int> SlotOf(const ADItem* item)
{
    return item != nullptr ? std::optional<int>(item->SlotIndex) : std::nullopt;
}

std::string_view FailReason(ADState state)
{
    return state == ADState::RewardFail ? "reward refused"
           : state == ADState::Error    ? "video error"
                                        : "closed";
}
} // namespace

void ADManager::Init()
{
    // Results are delivered through the scheduler; it is made here, on the main loop.
    TimeMgr::Instance();
    // The SDK thread's reports are routed at the start of every frame, after the SDK's own
    // hand-over of that frame.
    if (m_DrainHook == 0)
        m_DrainHook =
            GetEngine().AddHook(engine::FramePhase::Input, [reports = m_Reports] { reports->Drain(); });
    // A scripted run's wait-idle holds while a decided answer is on its way to the caller. A card
    // on the screen waits for the player, not for the game: that is not busy.
    if (m_IdleCheck == 0)
        m_IdleCheck = engine::ScriptProbe::AddIdleCheck(
            [this]() -> const char*
            {
                // Busy only between the scheduling of an answer and its delivery; a null return
                // means idle.
                if (!AnswerOnItsWay()) return nullptr;
                // A reward can be decided while the video is still up, so a scheduled answer alone
                // does not count as busy.
                if (auto ads = sdk::Sdks::Ads(); ads && ads->VideoOnScreen()) return nullptr;
                return "an advertisement's answer is on its way";
            });

    SdkManager* services = SdkManager::Instance();
    // A missing service or configuration leaves the ad unit code empty, which ends in the
    // "missing" branch below.
    const SdkManager::GameConfig* config = services != nullptr ? services->CurGameConfig() : nullptr;
    ReWardTypeCode = config != nullptr ? config->TempAdId : std::string();
    engine::QuietLog::Info("----广告初始化------");

    auto ads = sdk::Sdks::Ads();
    std::string missing;
    if (ADConfig::ADAPPID.empty())
        missing = "没有广告账号（游戏配置或 GameCashTable 缺少对应的行）";
    else if (ReWardTypeCode.empty())
        missing = "没有激励视频的广告位";
    else if (!ads)
        missing = "没有广告 SDK";
    if (!missing.empty())
    {
        engine::Log::Warning("广告服务未启动：" + missing + "，激励广告一律返回失败");
        ServiceEvents::Ad("fail", std::nullopt, "not configured");
        // Returning here leaves m_Configured false and the pool empty, so later requests take the
        // no-slot path of PlayReword and are answered false.
        return;
    }
    // From here Available() is true, until OnADInitSuccess reports a failure.
    m_Configured = true;
    // The callback holds a handle, not a bare pointer, because the SDK may answer after the
    // manager is gone.
    ads->Init({ADConfig::ADAPPID, ADConfig::ADAPPNAME, ADConfig::ADDEBUG},
              [self = engine::Handle<ADManager>(this)](bool success, const std::string& message)
              {
                  if (ADManager* manager = self.Get()) manager->OnADInitSuccess(success, message);
              });
}

// The idle check captures this manager's bare pointer, so it must be removed before the manager
// goes. Both ids return to 0 because Init registers only when it finds 0.
void ADManager::TearDown()
{
    Singleton<ADManager>::TearDown();
    if (m_DrainHook != 0) GetEngine().RemoveHook(m_DrainHook);
    m_DrainHook = 0;
    if (m_IdleCheck != 0) engine::ScriptProbe::Remove(m_IdleCheck);
    m_IdleCheck = 0;
}

void ADManager::OnADInitSuccess(bool success, const std::string& cotent)
{
    if (!success)
    {
        // No slots are made on this path, so the pool stays empty and each request is answered
        // false.
        m_InitFailed = true;
        engine::QuietLog::Info("廣告初始化失敗：" + cotent);
        ServiceEvents::Ad("fail", std::nullopt, "init: " + cotent);
        return;
    }
    if (auto ads = sdk::Sdks::Ads()) ads->RequestPermissionIfNecessary();
    engine::QuietLog::Info("广告初始化成功");
    ServiceEvents::Ad("init");
    InitReward();
}

// Adds poolMax new slots on every call, so it belongs to the one successful SDK start. The slot
// gets its queue, number and listeners before loading begins; a load outcome arriving earlier
// would find nobody to put the slot in the queue.
void ADManager::InitReward()
{
    engine::QuietLog::Info("----开始预加载激励广告------");
    for (int i = 0; i < poolMax; ++i)
    {
        engine::GameObject& object = GetScene().CreateGameObject("ReWards");
        MyTools::SetParent(&object.GetTransform(), &GetTransform(), false);
        ADItem* item = MyTools::GetComponent<ADItem>(&object);
        AttachSlot(*item);
        item->SlotIndex = i;
        item->LoadedNotify += Delegate<void(ADItem*)>(this, &ADManager::OnRewardLoaded);
        item->AdCloseNotify += Delegate<void(ADItem*)>(this, &ADManager::OnRewarodClose);
        PreLoadReward(item, RewardADType::Reward1);
    }
}

void ADManager::InitBanner()
{
    for (int i = 0; i < poolMax; ++i)
    {
        engine::GameObject& object = GetScene().CreateGameObject("Banner");
        MyTools::SetParent(&object.GetTransform(), &GetTransform(), false);
        ADItem* item = MyTools::GetComponent<ADItem>(&object);
        AttachSlot(*item);
        item->SlotIndex = i;
        item->LoadedNotify += Delegate<void(ADItem*)>(this, &ADManager::OnBannerLoaded);
        item->AdCloseNotify += Delegate<void(ADItem*)>(this, &ADManager::OnBannerClose);
        PreLoadBanner(item, BannerType::Banner1);
    }
}

// The slot shares ownership of the report queue and reaches the manager only through a handle, so
// a reopening that comes due after the manager is gone does nothing.
void ADManager::AttachSlot(ADItem& item)
{
    item.Attach(m_Reports,
                [self = engine::Handle<ADManager>(this)]
                {
                    if (ADManager* manager = self.Get()) manager->PlayBanner(BannerType::Banner1, true, 30);
                });
}

std::optional<CodeDataReward> ADManager::GetCodeDataByType(RewardADType type) const
{
    // Only Reward1 has request data; for another type PreLoadReward receives nothing and starts no
    // load.
    if (type != RewardADType::Reward1) return std::nullopt;
    return CodeDataReward(ReWardTypeCode, "体力", 1, "用户ID", "附加信息");
}

std::optional<CodeDataBanner> ADManager::GetCodeDataByType(BannerType type) const
{
    if (type != BannerType::Banner1) return std::nullopt;
    const engine::Application* app = engine::Application::TryCurrent();
    // The banner is as wide as the running application's screen, or the default Screen width when
    // there is no application.
    const int width = app != nullptr ? app->GetScreen().Width : engine::Screen{}.Width;
    return CodeDataBanner(BannerTypeCode, width, 70, 1);
}

void ADManager::PreLoadReward(ADItem* item, RewardADType type)
{
    if (item == nullptr) return;
    if (auto data = GetCodeDataByType(type)) item->LoadExpressRewardAd(*data);
}

void ADManager::PreLoadBanner(ADItem* item, BannerType type)
{
    if (item == nullptr) return;
    if (auto data = GetCodeDataByType(type)) item->LoadExpressBannerAd(*data);
}

// Takes the oldest ready slot out of the queue, dropping handles whose slot no longer exists. With
// a dead handle followed by slot A, both are popped and A is returned. The slot comes back only
// through OnRewardLoaded, so two requests cannot share one video.
ADItem* ADManager::GetEmptyReward()
{
    while (!m_ReWardsQueue.empty())
    {
        engine::Handle<ADItem> item = m_ReWardsQueue.front();
        m_ReWardsQueue.pop_front();
        if (ADItem* slot = item.Get()) return slot;
    }
    return nullptr;
}

ADItem* ADManager::GetEmptyBanner()
{
    while (!m_BannerQueue.empty())
    {
        engine::Handle<ADItem> item = m_BannerQueue.front();
        m_BannerQueue.pop_front();
        if (ADItem* slot = item.Get()) return slot;
    }
    return nullptr;
}

void ADManager::OnRewardLoaded(ADItem* item)
{
    engine::QuietLog::Info("----预加载成功------");
    // A slot that reports loaded again while still queued is not added twice; otherwise two
    // requests could be given the same video.
    if (std::find(m_ReWardsQueue.begin(), m_ReWardsQueue.end(), engine::Handle<ADItem>(item)) !=
        m_ReWardsQueue.end())
        return;
    m_ReWardsQueue.emplace_back(item);
    ServiceEvents::Ad("load", SlotOf(item));
}

void ADManager::OnBannerLoaded(ADItem* item)
{
    engine::QuietLog::Info("----Banner 预加载成功------");
    if (std::find(m_BannerQueue.begin(), m_BannerQueue.end(), engine::Handle<ADItem>(item)) !=
        m_BannerQueue.end())
        return;
    m_BannerQueue.emplace_back(item);
}

// The reloaded slot rejoins the queue at its back, through OnRewardLoaded, once the new video is
// ready.
void ADManager::OnRewarodClose(ADItem* item)
{
    PreLoadReward(item, RewardADType::Reward1);
}
void ADManager::OnBannerClose(ADItem* item)
{
    PreLoadBanner(item, BannerType::Banner1);
}

// ---- rewarded videos -------------------------------------------------------------------------

void ADManager::PlayReword(RewardADType /*type*/, Delegate<void(bool)> callBack)
{
    // A newer request replaces one still waiting: the older callback is never called.
    PlayRewardNotify = std::move(callBack);
    // Numbers start at 1, so the initial 0 in m_AnswerScheduledFor never matches a real request.
    const std::uint64_t request = ++m_LastRequest;
    m_PendingRequest = request;

    ADItem* item = GetEmptyReward();
    ServiceEvents::Ad("request", SlotOf(item));
    if (item != nullptr)
    {
        engine::QuietLog::Info("----播放激励广告------");
        const int slot = item->SlotIndex;
        // Subscribed before the video is shown, so that its first report is heard. The request
        // number is captured by value: a late report of this video still names its own request,
        // even after a newer one has begun.
        item->PlayResoultNotify += Delegate<void(AdPlayData)>([this, request, slot](AdPlayData data)
                                                              { RouteResult(request, slot, data); });
        item->ShowExpressRewardAd();
        return;
    }
    // Even with no slot the answer goes through the scheduler, so the caller is never called back
    // from inside PlayReword.
    ReallyPlayRewardNotify(false, request);
    engine::QuietLog::Info("----激励广告对象池返回空------");
    ServiceEvents::Ad("fail", std::nullopt, "no slot");
}

// Reward decides true; Colsed, Error and RewardFail decide false; the others are only logged. If
// request 3 gets Reward and then Colsed, both schedule an answer: true arrives first and clears
// the callback, and the later false finds nothing to call.
void ADManager::RouteResult(std::uint64_t request, int slot, const AdPlayData& data)
{
    switch (data.State())
    {
    case ADState::StartShow:
        engine::QuietLog::Info("----成功展示广告------");
        ServiceEvents::Ad("show", slot);
        break;
    case ADState::Colsed:
        engine::QuietLog::Info("----广告关闭------");
        ServiceEvents::Ad("close", slot);
        ReallyPlayRewardNotify(false, request);
        break;
    case ADState::Completed:
        engine::QuietLog::Info("----播放激励广告完成------");
        ServiceEvents::Ad("complete", slot);
        break;
    case ADState::Reward:
        engine::QuietLog::Info("----发放广告奖励------");
        ServiceEvents::Ad("reward", slot);
        ReallyPlayRewardNotify(true, request);
        break;
    case ADState::Error:
        engine::QuietLog::Info("----广告发生错误------");
        ServiceEvents::Ad("fail", slot, FailReason(data.State()));
        ReallyPlayRewardNotify(false, request);
        break;
    case ADState::ViedeoBarClick:
        engine::QuietLog::Info("----广告ViedeoBarClick------");
        break;
    case ADState::RewardFail:
        engine::QuietLog::Info("----广告RewardFail------");
        ServiceEvents::Ad("fail", slot, FailReason(data.State()));
        ReallyPlayRewardNotify(false, request);
        break;
    }
}

// Answers whichever request is pending at the time of the call, not at the time of delivery.
void ADManager::ReallyPlayRewardNotify(bool res)
{
    ReallyPlayRewardNotify(res, m_PendingRequest);
}

void ADManager::ReallyPlayRewardNotify(bool res, std::uint64_t request)
{
    TimeMgr* timers = TimeMgr::Instance();
    if (timers == nullptr) return;
    // Marked only when a scheduler exists, so AnswerOnItsWay never holds for an answer that was
    // not scheduled.
    m_AnswerScheduledFor = request;
    timers->AddTask(
        ResultDelay, false,
        [self = engine::Handle<ADManager>(this), res, request]
        {
            if (ADManager* manager = self.Get()) manager->Deliver(res, request);
        },
        false);
}

// If request 4 replaces request 3 while the answer to 3 is on its way, that answer still carries
// 3, differs from the pending 4 and is dropped, leaving the callback of 4 in place.
void ADManager::Deliver(bool res, std::uint64_t request)
{
    // Only the first deciding report of the request still waiting counts.
    if (request != m_PendingRequest || !PlayRewardNotify) return;
    // Cleared before the call: a callback that asks for the next video keeps its request.
    Action<bool> callback = std::move(PlayRewardNotify);
    // Emptied explicitly, as a move need not leave its source empty, and RequestPending as well as
    // the check above rely on it.
    PlayRewardNotify = nullptr;
    ServiceEvents::Ad("result", std::nullopt, std::nullopt, res);
    MyTools::Notify(callback, res);
}

// ---- banners ---------------------------------------------------------------------------------

ADItem* ADManager::PlayBanner(BannerType /*type*/, bool intervalPlay, int interValTime)
{
    // The slot leaves the queue here and returns through OnBannerLoaded after its next load. An
    // empty pool gives the caller null.
    ADItem* item = GetEmptyBanner();
    if (item == nullptr)
    {
        engine::QuietLog::Info("----Banner广告对象池返回空-----");
        return nullptr;
    }
    engine::QuietLog::Info("Banner播放----------");
    item->ShowExpressBannerAd(intervalPlay, interValTime);
    return item;
}
