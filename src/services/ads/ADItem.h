#pragma once
// One ad slot of the ad manager's pools: a child object of the manager ("ReWards" or
// "Banner") whose video or banner is loaded in advance.
//
// Setting a loaded-ad property to an ad marks the slot Loaded and raises LoadedNotify; setting
// it to none marks it Closed and raises AdCloseNotify (the manager reloads the slot), and for a
// rewarded video clears PlayResoultNotify.
//
// Threads: load outcomes and banner events arrive on the main loop. The reports of a playing
// rewarded video may come from the SDK's own thread; the slot's interaction listener does
// nothing there but post the raw report to the main loop (the ad manager's AdReportQueue),
// where the slot raises PlayResoultNotify and, on a close, releases and reloads the video.
//
// The manager that makes a slot hands it both things it reaches beyond itself (Attach): the
// queue those reports go to, and the call that reopens the banner ten seconds after the player
// closed it. A slot without them still loads and plays; its reports and reopenings go nowhere.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/tools/Action.h"
#include "services/ads/AdData.h"
#include "services/ads/AdReportQueue.h"
#include "services/sdk/AdSdk.h"

class ADItem : public engine::Component
{
public:
    // ---- listeners the slot registers with the SDK ------------------------------------------

    class RewardVideoAdListener final : public sdk::IRewardVideoAdListener
    {
    public:
        explicit RewardVideoAdListener(ADItem* item) : m_Item(item) {}
        void OnError(int code, const std::string& message) override;
        void OnRewardVideoAdLoad(std::shared_ptr<sdk::IRewardVideoAd> ad) override;
        void OnRewardVideoCached() override;
        void OnExpressRewardVideoAdLoad(std::shared_ptr<sdk::IRewardVideoAd> ad) override;

    private:
        engine::Handle<ADItem> m_Item;
    };

    // Any thread: every report is posted to the main loop as it stands.
    class RewardAdInteractionListener final : public sdk::IRewardAdInteractionListener
    {
    public:
        RewardAdInteractionListener(ADItem* item, std::shared_ptr<AdReportQueue> reports)
            : m_Item(item), m_Reports(std::move(reports))
        {
        }
        void OnAdShow() override;
        void OnAdVideoBarClick() override;
        void OnAdClose() override;
        void OnVideoComplete() override;
        void OnVideoSkip() override;
        void OnVideoError() override;
        void OnRewardVerify(bool rewardVerify, std::int32_t rewardAmount,
                            const std::string& rewardName) override;

    private:
        void Post(AdPlayData data) const;
        engine::Handle<ADItem> m_Item; // copied on any thread, dereferenced on the main loop only
        std::shared_ptr<AdReportQueue> m_Reports;
    };

    class ExpressAdListener final : public sdk::IExpressAdListener
    {
    public:
        ExpressAdListener(ADItem* item, int type) : m_Item(item), m_Type(type) {}
        void OnError(int code, const std::string& message) override;
        void OnExpressAdLoad(const std::vector<std::shared_ptr<sdk::IExpressAd>>& ads) override;

    private:
        engine::Handle<ADItem> m_Item;
        int m_Type;
    };

    class ExpressAdInteractionListener final : public sdk::IExpressAdInteractionListener
    {
    public:
        ExpressAdInteractionListener(ADItem* item, int type) : m_Item(item), m_Type(type) {}
        void OnAdViewRenderSucc(sdk::IExpressAd* ad, float width, float height) override;
        void OnAdViewRenderError(sdk::IExpressAd* ad, int code, const std::string& message) override;
        void OnAdShow(sdk::IExpressAd* ad) override;
        void OnAdClicked(sdk::IExpressAd* ad) override;
        void OnAdClose(sdk::IExpressAd* ad) override;
        void onAdRemoved(sdk::IExpressAd* ad) override;

    private:
        engine::Handle<ADItem> m_Item;
        int m_Type;
    };

    class ExpressAdDislikeCallback final : public sdk::IDislikeInteractionCallback
    {
    public:
        ExpressAdDislikeCallback(ADItem* item, int type) : m_Item(item), m_Type(type) {}
        void OnSelected(int position, const std::string& value, bool enforce) override;
        void OnCancel() override;
        void OnShow() override;
        void OnRefuse() override {}

    private:
        engine::Handle<ADItem> m_Item;
        int m_Type;
    };

    class AppDownloadListener final : public sdk::IAppDownloadListener
    {
    public:
        void OnIdle() override {}
        void OnDownloadActive(std::int64_t, std::int64_t, const std::string&, const std::string&) override {}
        void OnDownloadPaused(std::int64_t, std::int64_t, const std::string&, const std::string&) override {}
        void OnDownloadFailed(std::int64_t, std::int64_t, const std::string&, const std::string&) override {}
        void OnDownloadFinished(std::int64_t, const std::string&, const std::string&) override {}
        void OnInstalled(const std::string&, const std::string&) override {}
    };

    // ---- the slot --------------------------------------------------------------------------

    Action<ADItem*> LoadedNotify;
    Action<ADItem*> AdCloseNotify;
    Action<AdPlayData> PlayResoultNotify;
    bool IsPlayerCloseBanner = true;
    // The slot's place in its pool (for the event log); -1 until the manager numbers it.
    int SlotIndex = -1;

    // Where the playing video's reports go, and what reopens a banner the player closed.
    void Attach(std::shared_ptr<AdReportQueue> reports, std::function<void()> reopenBanner);

    // The SDK's ad loader, made on first use; every read logs that the SDK was reached.
    sdk::IAdNative* AdNative();
    AdState State() const { return state; }

    const std::shared_ptr<sdk::IRewardVideoAd>& AndroidRewardAd() const { return m_AndroidRewardAd; }
    void AndroidRewardAd(std::shared_ptr<sdk::IRewardVideoAd> ad);
    const std::shared_ptr<sdk::IRewardVideoAd>& IosExpressRewardAd() const { return m_IosExpressRewardAd; }
    void IosExpressRewardAd(std::shared_ptr<sdk::IRewardVideoAd> ad);
    const std::shared_ptr<sdk::IExpressAd>& AndroidExpressBannerAd() const
    {
        return m_AndroidExpressBannerAd;
    }
    void AndroidExpressBannerAd(std::shared_ptr<sdk::IExpressAd> ad);
    const std::optional<CodeDataBanner>& BannerData() const { return m_BannerData; }

    void LoadExpressRewardAd(const CodeDataReward& data);
    void ShowExpressRewardAd();
    void DisposedRewardAD();
    void LoadExpressBannerAd(const CodeDataBanner& data);
    void ShowExpressBannerAd(bool intervalPlay, int interValTime);
    void DisposedBannerAD(bool isPlayerCloseBanner);

    // A report of the playing video, on the main loop: raised to PlayResoultNotify; a close
    // then releases the video (which reloads the slot).
    void OnPlayReport(const AdPlayData& data);

private:
    // The ten-second reopening of a banner the player closed.
    void ScheduleBannerReopen() const;
    void SlotChanged(bool loaded, bool rewardVideo);

    std::shared_ptr<AdReportQueue> m_Reports;
    std::function<void()> m_ReopenBanner;
    std::shared_ptr<sdk::IAdNative> adNative;
    AdState state = AdState::None;
    std::shared_ptr<sdk::IRewardVideoAd> m_AndroidRewardAd;
    std::shared_ptr<sdk::IRewardVideoAd> m_IosExpressRewardAd;
    std::shared_ptr<sdk::IExpressAd> m_AndroidExpressBannerAd;
    std::optional<CodeDataBanner> m_BannerData;
};
