/*
 * Drives one ad slot from request to close, for rewarded videos and banners. A load call fills in
 * an AdSlot and hands the SDK's loader a listener; when the ad arrives the listener stores it
 * through a setter, and SlotChanged updates the state and tells the subscriber. Reports of a
 * playing video can come from any thread, so they go through the shared queue to OnPlayReport,
 * while banner callbacks act on the slot directly. Listeners reach the slot through a handle that
 * may be empty, and check it before use.
 */
#include "services/ads/ADItem.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "infra/timers/TimeMgr.h"
#include "infra/tools/MyTools.h"
#include "services/ServiceEvents.h"
#include "services/sdk/Sdks.h"

namespace
{
// With no application running this gives a default-constructed Screen, so an ad request can still
// be filled in.
engine::Screen CurrentScreen()
{
    engine::Application* app = engine::Application::TryCurrent();
    return app != nullptr ? app->GetScreen() : engine::Screen{};
}
} // namespace

// ---- the slot --------------------------------------------------------------------------------

sdk::IAdNative* ADItem::AdNative()
{
    engine::QuietLog::Info("-- SDK.RequestPermissionIfNecessary--已拉取----");
    // The loader is made on first use and kept; while no SDK is installed this returns null and
    // the next call tries again.
    if (!adNative)
    {
        if (auto ads = sdk::Sdks::Ads()) adNative = ads->CreateAdNative();
    }
    return adNative.get();
}

// Setting a slot's ad reports the slot as loaded; clearing it reports it closed, and a cleared
// rewarded video also drops the listener of its play results.
void ADItem::SlotChanged(bool loaded, bool rewardVideo)
{
    if (loaded)
    {
        // The state changes before the notice goes out, so a subscriber that reads it sees the new
        // value.
        state = AdState::Loaded;
        MyTools::Notify(LoadedNotify, this);
    }
    else
    {
        state = AdState::Closed;
        MyTools::Notify(AdCloseNotify, this);
        if (rewardVideo) PlayResoultNotify = nullptr;
    }
}

// Each call notifies, even one that clears an empty slot, which is why DisposedRewardAD checks for
// a held ad before it passes null.
void ADItem::AndroidRewardAd(std::shared_ptr<sdk::IRewardVideoAd> ad)
{
    m_AndroidRewardAd = std::move(ad);
    SlotChanged(m_AndroidRewardAd != nullptr, true);
}

void ADItem::IosExpressRewardAd(std::shared_ptr<sdk::IRewardVideoAd> ad)
{
    m_IosExpressRewardAd = std::move(ad);
    SlotChanged(m_IosExpressRewardAd != nullptr, true);
}

void ADItem::AndroidExpressBannerAd(std::shared_ptr<sdk::IExpressAd> ad)
{
    m_AndroidExpressBannerAd = std::move(ad);
    // A banner passes false, so clearing it leaves the listener of the video's play results in
    // place.
    SlotChanged(m_AndroidExpressBannerAd != nullptr, false);
}

void ADItem::LoadExpressRewardAd(const CodeDataReward& data)
{
    state = AdState::Loading;
    // A held video blocks a new request; DisposedRewardAD has to clear it first.
    if (m_AndroidRewardAd)
    {
        engine::QuietLog::Error("------广告已经加载---------");
        return;
    }
    const engine::Screen screen = CurrentScreen();
    sdk::AdSlot slot;
    slot.CodeId = data.RewardADID();
    slot.SupportDeepLink = true;
    slot.ImageAcceptedWidth = screen.Width;
    slot.ImageAcceptedHeight = screen.Height;
    slot.RewardName = data.Name();
    slot.RewardAmount = data.Amount();
    slot.UserID = data.UserID();
    slot.MediaExtra = data.ExtraStr();
    slot.Orientation = sdk::AdOrientation::Horizontal;
    engine::QuietLog::Info("--开始真正-- LoadExpressRewardAd------");
    if (sdk::IAdNative* loader = AdNative())
        loader->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this));
}

void ADItem::ShowExpressRewardAd()
{
    if (!m_AndroidRewardAd)
    {
        engine::QuietLog::Error("请先加载广告");
        return;
    }
    m_AndroidRewardAd->ShowRewardVideoAd();
}

void ADItem::DisposedRewardAD()
{
    if (!m_AndroidRewardAd) return;
    // The SDK's object is disposed while the slot still holds it; the setter then drops the
    // reference and reports the slot closed.
    m_AndroidRewardAd->Dispose();
    AndroidRewardAd(nullptr);
}

void ADItem::OnPlayReport(const AdPlayData& data)
{
    // The subscriber gets the report first, because disposing on close clears PlayResoultNotify
    // and the close itself would be lost.
    MyTools::Notify(PlayResoultNotify, data);
    if (data.State() == ADState::Colsed) DisposedRewardAD();
}

void ADItem::LoadExpressBannerAd(const CodeDataBanner& data)
{
    m_BannerData = data;
    const engine::Screen screen = CurrentScreen();
    sdk::AdSlot slot;
    slot.CodeId = data.CodeAD();
    slot.ExpressViewAcceptedWidth = static_cast<float>(data.W());
    slot.ExpressViewAcceptedHeight = static_cast<float>(data.H());
    slot.SupportDeepLink = true;
    slot.ImageAcceptedWidth = screen.Width;
    slot.ImageAcceptedHeight = screen.Height;
    slot.AdCount = 1;
    slot.Orientation = sdk::AdOrientation::Horizontal;
    // The type goes along with the listener and decides there how the loaded banner is set up.
    if (sdk::IAdNative* loader = AdNative())
        loader->LoadExpressBannerAd(slot, std::make_shared<ExpressAdListener>(this, data.Type()));
}

void ADItem::ShowExpressBannerAd(bool intervalPlay, int interValTime)
{
    if (!m_AndroidExpressBannerAd)
    {
        engine::QuietLog::Error("请先加载广告");
        return;
    }
    // The interval is multiplied by 1000 for the SDK: 30 is passed on as 30000.
    if (intervalPlay) m_AndroidExpressBannerAd->SetSlideIntervalTime(interValTime * 1000);
    auto interaction = std::make_shared<ExpressAdInteractionListener>(this, 1);
    // Type 1 lets this callback take the banner down when the player picks a reason.
    auto dislike = std::make_shared<ExpressAdDislikeCallback>(this, 1);
    m_AndroidExpressBannerAd->SetDownloadListener(std::make_shared<AppDownloadListener>());
    if (auto ads = sdk::Sdks::Ads()) ads->ShowExpressBannerAd(m_AndroidExpressBannerAd, interaction, dislike);
}

void ADItem::DisposedBannerAD(bool isPlayerCloseBanner)
{
    engine::QuietLog::Info("程序关闭banner");
    // Stored even when no banner is held, since the close and dislike callbacks read it later to
    // decide whether to schedule a reopen.
    IsPlayerCloseBanner = isPlayerCloseBanner;
    if (m_AndroidExpressBannerAd)
    {
        // The SDK is handed the held ad to destroy, so the slot is cleared only afterwards; with
        // no SDK installed it is still cleared.
        if (auto ads = sdk::Sdks::Ads()) ads->DestroyExpressAd(m_AndroidExpressBannerAd);
        AndroidExpressBannerAd(nullptr);
    }
    m_BannerData.reset();
}

// Has to run before a video loads: the play listener copies the queue pointer when it is made, and
// reports are dropped when that copy is null.
void ADItem::Attach(std::shared_ptr<AdReportQueue> reports, std::function<void()> reopenBanner)
{
    m_Reports = std::move(reports);
    m_ReopenBanner = std::move(reopenBanner);
}

void ADItem::ScheduleBannerReopen() const
{
    TimeMgr* timers = TimeMgr::Instance();
    if (timers == nullptr) return;
    // The task holds a copy of the callback and not the slot, so it can still run after the slot
    // is gone.
    timers->AddTask(
        10.0f, false,
        [reopen = m_ReopenBanner]
        {
            engine::QuietLog::Info("手动关闭自动再次播放Banner");
            if (reopen) reopen();
        },
        false);
}

// ---- loading a rewarded video (main loop) ----------------------------------------------------

void ADItem::RewardVideoAdListener::OnError(int /*code*/, const std::string& message)
{
    engine::QuietLog::Info("---- OnRewardError------" + message);
    ADItem* item = m_Item.Get();
    // The slot may be gone by now; the failure is still logged, then without an index. For the
    // message "timeout" the reason reads "load: timeout".
    ServiceEvents::Ad("fail", item ? std::optional<int>(item->SlotIndex) : std::nullopt, "load: " + message);
}

void ADItem::RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<sdk::IRewardVideoAd> ad)
{
    engine::QuietLog::Info("---- OnRewardVideoAdLoad------");
    ADItem* item = m_Item.Get();
    if (item == nullptr || !ad) return;
    // Listeners go on before the ad is stored, because storing it sends the loaded notice and a
    // subscriber may show the ad at once.
    ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(item, item->m_Reports));
    ad->SetDownloadListener(std::make_shared<AppDownloadListener>());
    item->AndroidRewardAd(std::move(ad));
}

void ADItem::RewardVideoAdListener::OnRewardVideoCached()
{
    engine::QuietLog::Info("---- OnRewardVideoCached------");
}

void ADItem::RewardVideoAdListener::OnExpressRewardVideoAdLoad(std::shared_ptr<sdk::IRewardVideoAd> /*ad*/)
{
    engine::QuietLog::Info("---- OnExpressRewardVideoAdLoad------");
}

// ---- a playing rewarded video (any thread) ---------------------------------------------------

void ADItem::RewardAdInteractionListener::Post(AdPlayData data) const
{
    if (!m_Reports) return;
    // The handle is resolved inside the task, when the queue runs it, so a slot that went away in
    // between is skipped.
    m_Reports->Post(
        [item = m_Item, data = std::move(data)]
        {
            if (ADItem* slot = item.Get()) slot->OnPlayReport(data);
        });
}

void ADItem::RewardAdInteractionListener::OnAdShow()
{
    Post(AdPlayData(ADState::StartShow));
}
void ADItem::RewardAdInteractionListener::OnAdVideoBarClick()
{
    Post(AdPlayData(ADState::ViedeoBarClick));
}
void ADItem::RewardAdInteractionListener::OnAdClose()
{
    Post(AdPlayData(ADState::Colsed));
}
void ADItem::RewardAdInteractionListener::OnVideoComplete()
{
    Post(AdPlayData(ADState::Completed));
}
void ADItem::RewardAdInteractionListener::OnVideoSkip() {}
void ADItem::RewardAdInteractionListener::OnVideoError()
{
    Post(AdPlayData(ADState::Error));
}
void ADItem::RewardAdInteractionListener::OnRewardVerify(bool rewardVerify, std::int32_t rewardAmount,
                                                         const std::string& rewardName)
{
    Post(AdPlayData(rewardVerify ? ADState::Reward : ADState::RewardFail, rewardAmount, rewardName));
}

// ---- banners (main loop) ---------------------------------------------------------------------

void ADItem::ExpressAdListener::OnError(int /*code*/, const std::string& message)
{
    engine::QuietLog::Info("---- onExpressAdError ------" + message);
}

void ADItem::ExpressAdListener::OnExpressAdLoad(const std::vector<std::shared_ptr<sdk::IExpressAd>>& ads)
{
    engine::QuietLog::Info("---- OnExpressAdLoad ------");
    ADItem* item = m_Item.Get();
    if (item == nullptr || ads.empty() || !ads.front()) return;
    const std::shared_ptr<sdk::IExpressAd>& ad = ads.front();
    // Type 1 gets its listeners in ShowExpressBannerAd; type 0 gets them here, before storing
    // sends the loaded notice. Another type leaves the slot unchanged.
    if (m_Type == 1)
    {
        item->AndroidExpressBannerAd(ad);
    }
    else if (m_Type == 0)
    {
        ad->SetExpressInteractionListener(std::make_shared<ExpressAdInteractionListener>(item, 0));
        ad->SetDownloadListener(std::make_shared<AppDownloadListener>());
        item->AndroidExpressBannerAd(ad);
    }
}

void ADItem::ExpressAdInteractionListener::OnAdViewRenderSucc(sdk::IExpressAd*, float, float)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner播放成功");
}
void ADItem::ExpressAdInteractionListener::OnAdViewRenderError(sdk::IExpressAd*, int, const std::string&)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner播放錯誤");
}
void ADItem::ExpressAdInteractionListener::OnAdShow(sdk::IExpressAd*)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner播放");
}
void ADItem::ExpressAdInteractionListener::OnAdClicked(sdk::IExpressAd*)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner点击");
}
void ADItem::ExpressAdInteractionListener::onAdRemoved(sdk::IExpressAd*)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner隱藏");
}

void ADItem::ExpressAdInteractionListener::OnAdClose(sdk::IExpressAd*)
{
    engine::QuietLog::Info("ExpressAdInteractionListener=>>>>>banner關閉");
    engine::QuietLog::Info("关闭广告回调");
    ADItem* item = m_Item.Get();
    // With the flag false the close is ignored: no reopen is scheduled and the slot keeps its
    // banner.
    if (item == nullptr || !item->IsPlayerCloseBanner) return;
    item->ScheduleBannerReopen();
    item->DisposedBannerAD(true);
}

void ADItem::ExpressAdDislikeCallback::OnSelected(int /*position*/, const std::string& value,
                                                  bool /*enforce*/)
{
    engine::QuietLog::Info("关闭广告回调");
    ADItem* item = m_Item.Get();
    if (item == nullptr) return;
    // Read before the dispose below, which sets the flag to true; after it the earlier value would
    // be lost.
    if (item->IsPlayerCloseBanner) item->ScheduleBannerReopen();
    engine::QuietLog::Error("express dislike OnSelected:" + value);
    if (m_Type == 1 && item->AndroidExpressBannerAd()) item->DisposedBannerAD(true);
}

void ADItem::ExpressAdDislikeCallback::OnCancel()
{
    engine::QuietLog::Info("ExpressAdDislikeCallback=>>>>>不喜歡");
}
void ADItem::ExpressAdDislikeCallback::OnShow()
{
    engine::QuietLog::Info("ExpressAdDislikeCallback=>>>>>重複申請");
}
