/*
 * Plays the advertising SDK from one queue of timed reports. Schedule stamps a report with its due
 * time; Advance, run by a hook in the engine's input phase, moves the clock and runs what is due.
 * Start-up and load answers run on the thread that calls Advance, while a playing video's reports
 * go to the worker thread where there is one, and Advance waits for them. The loader and its
 * videos hold the SDK weakly, so they do nothing once it is gone. Banner events skip the queue and
 * are called directly.
 */
#include "services/sdk/standin/StandInAds.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "infra/texts/GameTexts.h"
#include "services/sdk/standin/AdCard.h"

namespace sdk
{

namespace
{

// The ad loader: each load answers LoadSeconds later, on the main loop.
class StandInAdNative final : public IAdNative
{
public:
    explicit StandInAdNative(std::weak_ptr<StandInAds> sdk) : m_Sdk(std::move(sdk)) {}

    // The started state and the mode are checked when the answer falls due, not when the load is
    // asked for: a load asked at 2.0 is judged at 2.5, so it can succeed if start-up finished in
    // between. NoFill is no load error here; the video loads and fails only when shown.
    void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener) override
    {
        auto sdk = m_Sdk.lock();
        if (!sdk || !listener) return;
        std::weak_ptr<StandInAds> weak = sdk;
        sdk->Schedule(
            StandInAds::LoadSeconds, false,
            [weak, slot, listener]
            {
                auto self = weak.lock();
                if (!self) return;
                if (!self->Started())
                    listener->OnError(StandInAds::ErrorNotStarted, "the advertising SDK has not started");
                else if (slot.CodeId.empty())
                    listener->OnError(StandInAds::ErrorNoCode, "the request has no ad unit code");
                else if (self->Mode() == AdsMode::LoadError)
                    listener->OnError(StandInAds::ErrorLoad, "stand-in load error");
                else
                {
                    listener->OnRewardVideoAdLoad(std::make_shared<StandInRewardVideoAd>(weak, slot));
                    listener->OnRewardVideoCached();
                }
            });
    }

    // Works as the video load does, except that NoFill already answers with a load error here.
    void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener) override
    {
        auto sdk = m_Sdk.lock();
        if (!sdk || !listener) return;
        std::weak_ptr<StandInAds> weak = sdk;
        sdk->Schedule(StandInAds::LoadSeconds, false,
                      [weak, slot, listener]
                      {
                          auto self = weak.lock();
                          if (!self) return;
                          if (!self->Started())
                              listener->OnError(StandInAds::ErrorNotStarted,
                                                "the advertising SDK has not started");
                          else if (slot.CodeId.empty())
                              listener->OnError(StandInAds::ErrorNoCode, "the request has no ad unit code");
                          else if (self->Mode() == AdsMode::LoadError || self->Mode() == AdsMode::NoFill)
                              listener->OnError(StandInAds::ErrorLoad, "stand-in load error");
                          else
                              listener->OnExpressAdLoad({std::make_shared<StandInExpressAd>(slot)});
                      });
    }

private:
    std::weak_ptr<StandInAds> m_Sdk;
};

} // namespace

StandInAds::ReportThread StandInAds::DefaultReportThread()
{
#if defined(__EMSCRIPTEN__)
    return ReportThread::Main;
#else
    return ReportThread::Own;
#endif
}

std::shared_ptr<StandInAds> StandInAds::Create(engine::Engine* engine, AdsMode mode, ReportThread reports)
{
    std::shared_ptr<StandInAds> ads(new StandInAds(engine, mode, reports));
    if (engine != nullptr)
    {
        std::weak_ptr<StandInAds> weak = ads;
        ads->m_Hook = engine->AddHook(engine::FramePhase::Input,
                                      [weak, engine]
                                      {
                                          if (auto self = weak.lock())
                                              self->Advance(engine->GetTime().UnscaledElapsed());
                                      });
        // Starts the clock at the engine's present time. Left at 0 with the engine at 30.0, a load
        // would be stamped 0.5 and come due at the very next Advance instead of at 30.5.
        ads->m_Clock = engine->GetTime().UnscaledElapsed();
    }
    return ads;
}

StandInAds::StandInAds(engine::Engine* engine, AdsMode mode, ReportThread reports)
    : m_Mode(mode), m_Reports(reports), m_Engine(engine)
{
#if !defined(__EMSCRIPTEN__)
    if (m_Reports == ReportThread::Own) m_Worker = std::thread([this] { WorkerLoop(); });
#endif
}

// The hook goes first so that no frame calls Advance on a dying object. The worker must be joined,
// as destroying a joinable std::thread ends the program.
StandInAds::~StandInAds()
{
    if (m_Engine != nullptr && m_Hook != 0) m_Engine->RemoveHook(m_Hook);
    {
        // Set under the lock, or the worker could test m_Stop, miss the change and then sleep
        // through the notify.
        std::lock_guard lock(m_Lock);
        m_Stop = true;
    }
    m_WorkCv.notify_all();
    m_DoneCv.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
    // A banner bar on the screen belongs to the scene and goes with it: the scene may be the
    // one being torn down right now.
}

// ---- the clock -------------------------------------------------------------------------------

void StandInAds::Schedule(double delay, bool playingReport, std::function<void()> report)
{
    std::lock_guard lock(m_Lock);
    // A negative delay counts as none. The rising m_Seq keeps reports with the same due time in
    // the order they were queued, such as a video's completion and a close in the same frame.
    m_Items.push_back({m_Clock + std::max(0.0, delay), ++m_Seq, playingReport, std::move(report)});
}

double StandInAds::Now() const
{
    std::lock_guard lock(m_Lock);
    return m_Clock;
}

bool StandInAds::AnyDue(bool playing) const
{
    return std::any_of(m_Items.begin(), m_Items.end(),
                       [&](const Item& i) { return i.Playing == playing && i.At <= m_Clock; });
}

// Removes the due reports from the queue, so each runs once, and returns them by time, then by
// number. At clock 2.6, entries (2.5, number 3), (2.0, number 4) and (2.5, number 5) come out as
// 4, 3, 5, and one due at 2.7 stays.
std::vector<StandInAds::Item> StandInAds::TakeDue(bool playing)
{
    std::vector<Item> due;
    for (auto it = m_Items.begin(); it != m_Items.end();)
    {
        if (it->Playing == playing && it->At <= m_Clock)
        {
            due.push_back(std::move(*it));
            it = m_Items.erase(it);
        }
        else
        {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.At != b.At ? a.At < b.At : a.Seq < b.Seq; });
    return due;
}

void StandInAds::Advance(double now)
{
    std::vector<Item> due;
    {
        std::lock_guard lock(m_Lock);
        m_Clock = std::max(m_Clock, now);
        due = TakeDue(false);
        // With no worker the playing reports run here too, but after all the main-loop ones taken
        // in this step, even if their due time is earlier.
        if (m_Reports == ReportThread::Main || !m_Worker.joinable())
        {
            auto playing = TakeDue(true);
            due.insert(due.end(), std::make_move_iterator(playing.begin()),
                       std::make_move_iterator(playing.end()));
        }
    }
    // Outside the lock: a report may schedule the next one.
    for (Item& item : due)
        item.Run();

    if (!m_Worker.joinable()) return;
    std::unique_lock lock(m_Lock);
    // Looked at after the main-loop reports have run, so a playing report they queued with no
    // delay still goes out in this Advance.
    if (!AnyDue(true)) return;
    m_WorkerTurn = true;
    m_WorkCv.notify_one();
    // Waiting frees the lock, which the worker needs to take its reports. The main loop stands
    // still until the turn comes back, so a listener called on the worker must not wait for it.
    m_DoneCv.wait(lock, [this] { return !m_WorkerTurn || m_Stop; });
}

void StandInAds::WorkerLoop()
{
    std::unique_lock lock(m_Lock);
    while (true)
    {
        m_WorkCv.wait(lock, [this] { return m_Stop || m_WorkerTurn; });
        if (m_Stop) return;
        std::vector<Item> due = TakeDue(true);
        // Reports run unlocked because they may call Schedule, which takes the same non-recursive
        // mutex. What they add waits for a later Advance, as the due list is already taken.
        lock.unlock();
        for (Item& item : due)
            item.Run();
        due.clear(); // the reports' captures go on this thread, before the turn is handed back
        lock.lock();
        m_WorkerTurn = false;
        m_DoneCv.notify_all();
    }
}

// ---- start-up and loading --------------------------------------------------------------------

void StandInAds::Init(const AdSdkConfig& config, InitCallback done)
{
    m_Config = config;
    std::weak_ptr<StandInAds> weak = weak_from_this();
    // Answering through the queue means done never runs inside Init. After a start-up failure
    // m_Started stays false, so loads then answer ErrorNotStarted.
    Schedule(0.0, false,
             [weak, done = std::move(done)]
             {
                 auto self = weak.lock();
                 if (!self) return;
                 if (self->m_Mode == AdsMode::InitFail)
                 {
                     if (done) done(false, "stand-in start-up failure");
                     return;
                 }
                 self->m_Started = true;
                 if (done) done(true, "");
             });
}

std::shared_ptr<IAdNative> StandInAds::CreateAdNative()
{
    return std::make_shared<StandInAdNative>(weak_from_this());
}

// ---- rewarded videos -------------------------------------------------------------------------

std::string StandInAds::RewardShown(const AdSlot& slot) const
{
    if (m_RewardWords)
        if (std::string words = m_RewardWords(slot); !words.empty()) return words;
    return slot.RewardName + " ×" + std::to_string(slot.RewardAmount);
}

void StandInAds::OpenCard(const std::shared_ptr<StandInRewardVideoAd>& ad, bool noFill)
{
    if (m_Engine == nullptr) return;
    engine::GameObject& card = m_Engine->GetScene().CreateGameObject(std::string(AdCard::ObjectName));
    card.AddComponent<AdCard>(ad, noFill);
}

void StandInRewardVideoAd::SetRewardAdInteractionListener(
    std::shared_ptr<IRewardAdInteractionListener> listener)
{
    // Reports already queued keep the listener they were made with; the new one gets those made
    // from now on.
    m_Listener = std::move(listener);
}

void StandInRewardVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener)
{
    m_Download = std::move(listener);
}

void StandInRewardVideoAd::ShowRewardVideoAd()
{
    auto sdk = m_Sdk.lock();
    if (!sdk || Disposed()) return;
    if (m_Shown)
    {
        engine::Log::Warning("stand-in ads: a rewarded video can be shown once; this one already was");
        return;
    }
    m_Shown = true;
    switch (sdk->Mode())
    {
    case AdsMode::NeverAnswer:
        return; // accepted, and never heard of again
    case AdsMode::NoFill:
        sdk->OpenCard(shared_from_this(), true);
        ReportError();
        return;
    default:
        sdk->OpenCard(shared_from_this(), false);
        ReportShow();
        return;
    }
}

bool StandInRewardVideoAd::Rewards() const
{
    auto sdk = m_Sdk.lock();
    return sdk && sdk->Mode() != AdsMode::RewardRefused;
}

// The flag is shared with the reports already queued, so those fall silent too; it is atomic
// because the worker thread reads it.
void StandInRewardVideoAd::Dispose()
{
    m_Disposed->store(true);
    m_Listener.reset();
    m_Download.reset();
}

// Captures the listener and the flag but not the ad, so a queued report does not need the ad
// alive. Disposal is tested again at delivery, as Dispose can come in between.
void StandInRewardVideoAd::Report(std::function<void(IRewardAdInteractionListener&)> call)
{
    auto sdk = m_Sdk.lock();
    if (!sdk || !m_Listener || Disposed()) return;
    sdk->Schedule(0.0, true,
                  [listener = m_Listener, disposed = m_Disposed, call = std::move(call)]
                  {
                      if (!disposed->load()) call(*listener);
                  });
}

void StandInRewardVideoAd::ReportShow()
{
    Report([](IRewardAdInteractionListener& l) { l.OnAdShow(); });
}

void StandInRewardVideoAd::ReportComplete(bool rewarded)
{
    // One report makes both calls, so the verdict follows the completion directly. A refused
    // reward still carries its name and amount, with rewarded false.
    Report(
        [rewarded, amount = m_Slot.RewardAmount, name = m_Slot.RewardName](IRewardAdInteractionListener& l)
        {
            l.OnVideoComplete();
            l.OnRewardVerify(rewarded, amount, name);
        });
}

void StandInRewardVideoAd::ReportError()
{
    Report([](IRewardAdInteractionListener& l) { l.OnVideoError(); });
}

void StandInRewardVideoAd::ReportClose()
{
    Report([](IRewardAdInteractionListener& l) { l.OnAdClose(); });
}

// ---- banners ---------------------------------------------------------------------------------

void StandInAds::ShowExpressBannerAd(std::shared_ptr<IExpressAd> ad,
                                     std::shared_ptr<IExpressAdInteractionListener> interaction,
                                     std::shared_ptr<IDislikeInteractionCallback> dislike)
{
    auto banner = std::dynamic_pointer_cast<StandInExpressAd>(ad);
    if (!banner || banner->Destroyed) return;
    // The old banner is destroyed before the new listeners are stored, so its onAdRemoved goes to
    // its own listener.
    if (m_ShownBanner && m_ShownBanner != banner) DestroyExpressAd(m_ShownBanner);
    m_ShownBanner = banner;
    m_BannerListener = std::move(interaction);
    m_BannerDislike = std::move(dislike);
    ShowBannerBar(banner->Slot().ExpressViewAcceptedHeight);
    if (m_BannerListener)
    {
        IExpressAd* raw = banner.get();
        m_BannerListener->OnAdViewRenderSucc(raw, banner->Slot().ExpressViewAcceptedWidth,
                                             banner->Slot().ExpressViewAcceptedHeight);
        m_BannerListener->OnAdShow(raw);
    }
}

bool StandInAds::VideoOnScreen() const
{
    return m_Engine != nullptr && AdCard::Find(m_Engine->GetScene()) != nullptr;
}

void StandInAds::DestroyExpressAd(std::shared_ptr<IExpressAd> ad)
{
    auto banner = std::dynamic_pointer_cast<StandInExpressAd>(ad);
    if (!banner || banner->Destroyed) return;
    // Marked first, so a listener that calls back in with this banner is turned away above. A
    // banner that is not on the screen is only marked, with no report.
    banner->Destroyed = true;
    if (banner != m_ShownBanner) return;
    // The listener is taken out and the shown state cleared before the call, so onAdRemoved may
    // show another banner at once.
    auto listener = std::move(m_BannerListener);
    m_ShownBanner.reset();
    m_BannerDislike.reset();
    RemoveBannerBar();
    if (listener) listener->onAdRemoved(banner.get());
}

// Reports the press only; the bar stays until DestroyExpressAd is called.
void StandInAds::CloseBanner()
{
    if (!m_ShownBanner || !m_BannerListener) return;
    auto listener = m_BannerListener; // the listener may destroy the banner
    listener->OnAdClose(m_ShownBanner.get());
}

void StandInAds::DislikeBanner(const std::string& reason)
{
    if (!m_ShownBanner || !m_BannerDislike) return;
    // A copy, because either call may destroy the banner, which resets m_BannerDislike.
    auto dislike = m_BannerDislike;
    dislike->OnShow();
    dislike->OnSelected(0, reason, false);
}

void StandInAds::ShowBannerBar(float height)
{
    if (m_Engine == nullptr) return;
    RemoveBannerBar();
    engine::Screen screen;
    if (engine::Application* app = engine::Application::TryCurrent()) screen = app->GetScreen();
    const float w = static_cast<float>(screen.Width);
    const float h = std::max(height, 1.0f);
    engine::GameObject& bar = m_Engine->GetScene().CreateGameObject("AdBanner");
    m_BannerBar = &bar;
    bar.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& strip = m_Engine->GetScene().CreateGameObject("AdBannerBar", &bar.GetTransform());
    // Half the width and half the height lay the strip along the bottom edge: 1080 by 100 is
    // centred at (540, 50), and the text below gets size 45.
    strip.GetTransform().SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
    strip.AddComponent<engine::SpriteRenderer>(engine::Vector2{w, h},
                                               engine::Color{0.93f, 0.93f, 0.9f, 1.0f});
    engine::GameObject& text = m_Engine->GetScene().CreateGameObject("AdBannerText", &bar.GetTransform());
    text.GetTransform().SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
    text.AddComponent<engine::TextLabel>(std::string(GameTexts::Get(TextId::AdBanner)), h * 0.45f,
                                         engine::Color{0.35f, 0.35f, 0.35f, 1.0f});
}

void StandInAds::RemoveBannerBar()
{
    if (engine::GameObject* bar = m_BannerBar.Get()) bar->GetScene().Destroy(bar);
    m_BannerBar.Reset();
}

} // namespace sdk
