#pragma once
// Our stand-in for the advertising SDK: rewarded videos that play as a modal card over the game
// and template banners drawn as a plain bar.
//
// Time. The stand-in keeps time by the game's unscaled clock, never the wall clock, so a
// headless run is deterministic: every frame's input phase moves its clock to the frame's time
// (Advance) and delivers what has come due. Start-up answers a frame after Init; a load answers
// LoadSeconds later.
//
// Threads. Start-up, loads and banner events are delivered on the main loop. The reports of a
// playing rewarded video come from the SDK's own worker thread (ReportThread::Own), as a real
// SDK's may, so the game's hand-over to its main loop is exercised for real; Advance returns
// only once the worker has delivered every report due by then, which keeps runs repeatable.
// The browser build has no threads: there the reports come from the main loop too.
//
// The card. Showing a video opens an AdCard: a backdrop, "广告", what watching earns (the game's
// own words for its reward where it gave them, SetRewardWords; else the request's reward name
// and amount), a five-second countdown of
// unscaled time and a close button (the object "AdClose"). The game is paused beneath it, as a
// phone pauses a game under a full-screen advertisement, and the card takes every pointer and
// key (engine::Input's modal capture); the back key closes it. At zero it reports the video complete and the
// reward (or a refused reward); closing reports the close. Without fill the card says that no advertisement
// is available and reports a video error.
//
// Failure modes (AdsMode): no fill, start-up failure, load errors, refused rewards, and videos
// that never answer once shown.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "services/sdk/AdSdk.h"
#include "services/sdk/standin/StandInSettings.h"

namespace engine
{
class Engine;
}

namespace sdk
{

class StandInRewardVideoAd;
class StandInExpressAd;

class StandInAds final : public IAdSdk, public std::enable_shared_from_this<StandInAds>
{
public:
    enum class ReportThread
    {
        Own,  // the SDK's worker thread
        Main, // the main loop (the browser build)
    };

    static constexpr double LoadSeconds = 0.5;
    static constexpr float CountdownSeconds = 5.0f;
    // The error codes the stand-in answers with.
    static constexpr int ErrorLoad = 40001;
    static constexpr int ErrorNotStarted = 40002;
    static constexpr int ErrorNoCode = 40003;

    static ReportThread DefaultReportThread();

    // A stand-in that follows `engine`'s clock (null: the caller advances it by hand). Made and
    // destroyed on the main loop, before the engine goes.
    static std::shared_ptr<StandInAds> Create(engine::Engine* engine, AdsMode mode,
                                              ReportThread reports = DefaultReportThread());
    ~StandInAds() override;
    StandInAds(const StandInAds&) = delete;
    StandInAds& operator=(const StandInAds&) = delete;

    // IAdSdk
    void Init(const AdSdkConfig& config, InitCallback done) override;
    void RequestPermissionIfNecessary() override {}
    std::shared_ptr<IAdNative> CreateAdNative() override;
    void ShowExpressBannerAd(std::shared_ptr<IExpressAd> ad,
                             std::shared_ptr<IExpressAdInteractionListener> interaction,
                             std::shared_ptr<IDislikeInteractionCallback> dislike) override;
    void DestroyExpressAd(std::shared_ptr<IExpressAd> ad) override;
    // The card is on the screen.
    bool VideoOnScreen() const override;

    // How the card names a request's reward to the player, as an advertising service shows the
    // words the game maker gave it for the reward; an empty answer (or none set) leaves the
    // request's own name and amount ("体力 ×1"). Main loop only.
    using RewardWords = std::function<std::string(const AdSlot& slot)>;
    void SetRewardWords(RewardWords words) { m_RewardWords = std::move(words); }
    std::string RewardShown(const AdSlot& slot) const;

    AdsMode Mode() const { return m_Mode; }
    bool Started() const { return m_Started; }
    const AdSdkConfig& Config() const { return m_Config; }

    // Moves the clock to `now` (never backwards) and delivers every report due by then; see the
    // top of this file.
    void Advance(double now);
    double Now() const;

    // The banner on the screen, for the player's close control and for tests: the close button
    // (OnAdClose) and the close menu's reason (OnSelected).
    bool BannerShown() const { return static_cast<bool>(m_ShownBanner); }
    void CloseBanner();
    void DislikeBanner(const std::string& reason);

    // For the stand-in's own ads and card.
    // Runs `report` once the clock has moved on by `delay` (at the next Advance at the
    // earliest); a playing video's reports go to the report thread.
    void Schedule(double delay, bool playingReport, std::function<void()> report);
    void OpenCard(const std::shared_ptr<StandInRewardVideoAd>& ad, bool noFill);
    engine::Engine* GetEngine() const { return m_Engine; }

private:
    struct Item
    {
        double At = 0.0;
        std::uint64_t Seq = 0;
        bool Playing = false;
        std::function<void()> Run;
    };

    StandInAds(engine::Engine* engine, AdsMode mode, ReportThread reports);
    std::vector<Item> TakeDue(bool playing); // under m_Lock
    bool AnyDue(bool playing) const;         // under m_Lock
    void WorkerLoop();
    void ShowBannerBar(float height);
    void RemoveBannerBar();

    const AdsMode m_Mode;
    const ReportThread m_Reports;
    engine::Engine* m_Engine = nullptr;
    std::uint64_t m_Hook = 0;
    AdSdkConfig m_Config;
    bool m_Started = false;
    RewardWords m_RewardWords;

    mutable std::mutex m_Lock;
    std::condition_variable m_WorkCv;
    std::condition_variable m_DoneCv;
    std::vector<Item> m_Items; // guarded by m_Lock
    double m_Clock = 0.0;      // guarded by m_Lock
    std::uint64_t m_Seq = 0;   // guarded by m_Lock
    bool m_WorkerTurn = false; // guarded by m_Lock
    bool m_Stop = false;       // guarded by m_Lock
    std::thread m_Worker;

    std::shared_ptr<StandInExpressAd> m_ShownBanner;
    std::shared_ptr<IExpressAdInteractionListener> m_BannerListener;
    std::shared_ptr<IDislikeInteractionCallback> m_BannerDislike;
    engine::Handle<engine::GameObject> m_BannerBar;
};

// A rewarded video of the stand-in.
class StandInRewardVideoAd final : public IRewardVideoAd,
                                   public std::enable_shared_from_this<StandInRewardVideoAd>
{
public:
    StandInRewardVideoAd(std::weak_ptr<StandInAds> sdk, AdSlot slot)
        : m_Sdk(std::move(sdk)), m_Slot(std::move(slot))
    {
    }

    void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) override;
    void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) override;
    void ShowRewardVideoAd() override;
    void Dispose() override;

    const AdSlot& Slot() const { return m_Slot; }
    std::shared_ptr<StandInAds> Sdk() const { return m_Sdk.lock(); }
    bool Disposed() const { return m_Disposed->load(); }
    bool Shown() const { return m_Shown; }
    // Whether watching to the end earns the reward (not with refused rewards).
    bool Rewards() const;

    // What the card reports, each on the report thread once the clock has moved on.
    void ReportShow();
    void ReportComplete(bool rewarded);
    void ReportError();
    void ReportClose();

private:
    void Report(std::function<void(IRewardAdInteractionListener&)> call);

    std::weak_ptr<StandInAds> m_Sdk;
    AdSlot m_Slot;
    std::shared_ptr<IRewardAdInteractionListener> m_Listener;
    std::shared_ptr<IAppDownloadListener> m_Download;
    std::shared_ptr<std::atomic<bool>> m_Disposed = std::make_shared<std::atomic<bool>>(false);
    bool m_Shown = false;
};

// A template banner of the stand-in.
class StandInExpressAd final : public IExpressAd
{
public:
    explicit StandInExpressAd(AdSlot slot) : m_Slot(std::move(slot)) {}
    void SetSlideIntervalTime(int milliseconds) override { m_SlideInterval = milliseconds; }
    void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) override
    {
        m_Download = std::move(listener);
    }
    void SetExpressInteractionListener(std::shared_ptr<IExpressAdInteractionListener> listener) override
    {
        m_Interaction = std::move(listener);
    }

    const AdSlot& Slot() const { return m_Slot; }
    int SlideInterval() const { return m_SlideInterval; }
    bool Destroyed = false;

private:
    AdSlot m_Slot;
    int m_SlideInterval = 0;
    std::shared_ptr<IAppDownloadListener> m_Download;
    std::shared_ptr<IExpressAdInteractionListener> m_Interaction;
};

} // namespace sdk
