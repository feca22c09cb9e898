#pragma once
// The ad manager: plays a rewarded video and reports, half a second after the SDK's deciding
// report, whether the player earned the reward; and shows template banners.
//
//   Init()                      launch step: takes the ad unit code, makes the timer scheduler,
//                               starts draining the SDK thread's reports every frame, and
//                               starts the SDK; a scripted run's wait-idle then holds while
//                               an answer is on its way (AnswerOnItsWay, no card up)
//   PlayReword(type, callBack)  plays a video from the pool of two preloaded slots; callBack(true)
//                               when the reward was earned, callBack(false) otherwise, always
//                               later, on the main loop, exactly once - unless a newer request
//                               replaces it first (then it is never called)
//   PlayBanner(...)             shows a loaded banner; nothing in the game starts the banner pool
//
// Each request is numbered and every delivery carries the number of the request it answers, so
// a result decided for one request never reaches a newer one. A service without its
// configuration (no advertising account, no ad unit code, no SDK) stays off: one log line at
// Init, and every request answers false. Failed loads are not retried: the pool shrinks by that
// slot.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/scene/Handle.h"
#include "infra/tools/Action.h"
#include "infra/tools/Singleton.h"
#include "services/ads/ADItem.h"
#include "services/ads/AdData.h"
#include "services/ads/AdReportQueue.h"

class ADManager : public Singleton<ADManager>
{
public:
    static inline std::int32_t poolMax = 2;
    static constexpr float ResultDelay = 0.5f;

    Action<bool> PlayRewardNotify;
    std::string ReWardTypeCode;
    std::string BannerTypeCode;

    void Init();
    void OnADInitSuccess(bool success, const std::string& cotent);

    void PlayReword(RewardADType type, Delegate<void(bool)> callBack);
    ADItem* PlayBanner(BannerType type, bool intervalPlay, int interValTime);

    void InitReward();
    void InitBanner();
    void PreLoadReward(ADItem* item, RewardADType type);
    void PreLoadBanner(ADItem* item, BannerType type);
    std::optional<CodeDataReward> GetCodeDataByType(RewardADType type) const;
    std::optional<CodeDataBanner> GetCodeDataByType(BannerType type) const;
    ADItem* GetEmptyReward();
    ADItem* GetEmptyBanner();
    void OnRewardLoaded(ADItem* item);
    void OnBannerLoaded(ADItem* item);
    void OnRewarodClose(ADItem* item);
    void OnBannerClose(ADItem* item);
    // Schedules the delivery of `res` to the pending request.
    void ReallyPlayRewardNotify(bool res);

    // Slots whose video is ready, oldest first.
    std::size_t ReadyRewards() const { return m_ReWardsQueue.size(); }
    std::size_t ReadyBanners() const { return m_BannerQueue.size(); }
    // Whether a request waits for its result.
    bool RequestPending() const { return static_cast<bool>(PlayRewardNotify); }
    // Whether the pending request's answer is decided and on its way (due within ResultDelay).
    bool AnswerOnItsWay() const { return RequestPending() && m_AnswerScheduledFor == m_PendingRequest; }
    // False when the service stayed off (no configuration, no SDK, or the SDK did not start).
    bool Available() const { return m_Configured && !m_InitFailed; }

protected:
    void TearDown() override;

private:
    // Hands a new slot this manager's report queue and banner reopening.
    void AttachSlot(ADItem& item);
    void RouteResult(std::uint64_t request, int slot, const AdPlayData& data);
    void ReallyPlayRewardNotify(bool res, std::uint64_t request);
    void Deliver(bool res, std::uint64_t request);

    std::deque<engine::Handle<ADItem>> m_ReWardsQueue;
    std::deque<engine::Handle<ADItem>> m_BannerQueue;
    std::uint64_t m_LastRequest = 0;
    std::uint64_t m_PendingRequest = 0;
    std::uint64_t m_AnswerScheduledFor = 0;
    std::shared_ptr<AdReportQueue> m_Reports = std::make_shared<AdReportQueue>();
    std::uint64_t m_DrainHook = 0;
    std::uint64_t m_IdleCheck = 0;
    bool m_Configured = false;
    bool m_InitFailed = false;
};
