#pragma once
// A small world for the services' tests: an engine with its application services (a private
// data folder, the shipped assets), the singletons and SDK registry of a fresh process, and a
// fake advertising SDK whose every report the test sends itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Application.h"
#include "infra/tables/TableManager.h"
#include "infra/timers/TimeMgr.h"
#include "services/SdkManager.h"
#include "services/ads/ADConfig.h"
#include "services/ads/ADManager.h"
#include "services/compliance/TapAntiAddiction.h"
#include "services/sdk/AdSdk.h"
#include "services/sdk/Sdks.h"
#include "services/sdk/standin/StandInSettings.h"

namespace services_test
{

// Every singleton and process-wide value the services keep, as a fresh process has them.
inline void FreshProcess()
{
    sdk::Sdks::Reset();
    sdk::StandInSettings::ClearCurrent();
    TapAntiAddiction::ResetForTests();
    TapAntiAddiction::SetQuitPath(nullptr);
    TableManager::IsDestoried = false;
    SdkManager::IsDestoried = false;
    ADManager::IsDestoried = false;
    TimeMgr::IsDestoried = false;
    ADConfig::ADAPPID.clear();
    ADConfig::ADAPPNAME.clear();
}

// The fake SDK's rewarded video: the test calls its listener.
class FakeVideo final : public sdk::IRewardVideoAd
{
public:
    void SetRewardAdInteractionListener(std::shared_ptr<sdk::IRewardAdInteractionListener> l) override
    {
        Listener = l;
    }
    void SetDownloadListener(std::shared_ptr<sdk::IAppDownloadListener>) override {}
    void ShowRewardVideoAd() override { ++Shows; }
    void Dispose() override { Disposed = true; }

    std::shared_ptr<sdk::IRewardAdInteractionListener> Listener;
    int Shows = 0;
    bool Disposed = false;
    int Number = 0; // the how-manyth video the SDK loaded
};

class FakeBanner final : public sdk::IExpressAd
{
public:
    void SetSlideIntervalTime(int ms) override { Interval = ms; }
    void SetDownloadListener(std::shared_ptr<sdk::IAppDownloadListener>) override {}
    void SetExpressInteractionListener(std::shared_ptr<sdk::IExpressAdInteractionListener>) override {}
    int Interval = 0;
};

// An advertising SDK that answers start-up and loads at once (on the caller's thread, the main
// loop) and leaves every report of a playing video to the test.
class FakeAds final : public sdk::IAdSdk, public sdk::IAdNative, public std::enable_shared_from_this<FakeAds>
{
public:
    void Init(const sdk::AdSdkConfig& config, InitCallback done) override
    {
        Config = config;
        done(InitSucceeds, InitSucceeds ? "" : "no network");
    }
    void RequestPermissionIfNecessary() override {}
    std::shared_ptr<sdk::IAdNative> CreateAdNative() override { return shared_from_this(); }
    void LoadRewardVideoAd(const sdk::AdSlot& slot,
                           std::shared_ptr<sdk::IRewardVideoAdListener> listener) override
    {
        Slots.push_back(slot);
        if (LoadsFail)
        {
            listener->OnError(1, "no ad");
            return;
        }
        auto video = std::make_shared<FakeVideo>();
        video->Number = static_cast<int>(Videos.size());
        Videos.push_back(video);
        listener->OnRewardVideoAdLoad(video);
    }
    void LoadExpressBannerAd(const sdk::AdSlot& slot,
                             std::shared_ptr<sdk::IExpressAdListener> listener) override
    {
        BannerSlots.push_back(slot);
        auto banner = std::make_shared<FakeBanner>();
        Banners.push_back(banner);
        listener->OnExpressAdLoad({banner});
    }
    void ShowExpressBannerAd(std::shared_ptr<sdk::IExpressAd> ad,
                             std::shared_ptr<sdk::IExpressAdInteractionListener> i,
                             std::shared_ptr<sdk::IDislikeInteractionCallback> d) override
    {
        Shown = ad;
        Interaction = i;
        Dislike = d;
    }
    void DestroyExpressAd(std::shared_ptr<sdk::IExpressAd> ad) override
    {
        if (Shown == ad) Shown.reset();
        ++Destroyed;
    }

    // The video now playing: the last one shown and not yet released.
    FakeVideo* Playing() const
    {
        for (auto it = Videos.rbegin(); it != Videos.rend(); ++it)
            if ((*it)->Shows > 0 && !(*it)->Disposed) return it->get();
        return nullptr;
    }

    bool InitSucceeds = true;
    bool LoadsFail = false;
    sdk::AdSdkConfig Config;
    std::vector<sdk::AdSlot> Slots;
    std::vector<std::shared_ptr<FakeVideo>> Videos;
    std::vector<sdk::AdSlot> BannerSlots;
    std::vector<std::shared_ptr<FakeBanner>> Banners;
    std::shared_ptr<sdk::IExpressAd> Shown;
    std::shared_ptr<sdk::IExpressAdInteractionListener> Interaction;
    std::shared_ptr<sdk::IDislikeInteractionCallback> Dislike;
    int Destroyed = 0;
};

// Configuration tables as data: the shipped ones by default.
struct Tables
{
    std::string GameConfig =
        R"({"GameConfigArray":[{"Id":1001,"GameName":"Quorlet","System":0,"AnalysisId":2001,
        "CashId":3001,"ChannelId":4001,"AntiaddictionId":6001}]})";
    std::string Cash = R"({"GameCashArray":[{"Id":3001,"AppId":5000001,"Discription":"stand-in"}]})";
    std::string Channel = R"({"GameChannelArray":[{"Id":4001,"Discription":"local"}]})";
    std::string Analysis = R"({"GameAnalysisArray":[{"Id":2001,"AppKey":""}]})";
    std::string Compliance =
        R"({"GameAntiaddictionArray":[{"Id":6001,"ClientId":"quorlet-local-compliance"}]})";

    TableManager::TextSource Source() const
    {
        const Tables copy = *this;
        return [copy](const std::string& path) -> std::optional<std::string>
        {
            if (path == "Jsons/TableConfig")
                return R"({"tables":["GameConfigTable","GameAnalysisTable","GameCashTable","GameChannelTable",
                          "GameAntiaddictionTable"]})";
            if (path == "Jsons/GameConfigTable") return copy.GameConfig;
            if (path == "Jsons/GameCashTable") return copy.Cash;
            if (path == "Jsons/GameChannelTable") return copy.Channel;
            if (path == "Jsons/GameAnalysisTable") return copy.Analysis;
            if (path == "Jsons/GameAntiaddictionTable") return copy.Compliance;
            return std::nullopt;
        };
    }
};

class World
{
public:
    static constexpr float Frame = 1.0f / 60.0f;

    World() : app(MakeApp())
    {
        // The tables load once per flag: this world's own, as a fresh process has it.
        engine.GetScene().CreateGameObject("TableManager").AddComponent<TableManager>(tablesLoaded);
    }
    ~World()
    {
        // The SDKs go while the engine they follow is still there.
        sdk::Sdks::Reset();
        TapAntiAddiction::ResetForTests();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The scene's service object, woken as the game scene wakes it; its launch step runs with
    // the first frame.
    SdkManager& StartServices(const Tables& tables = Tables{})
    {
        TableManager::Instance()->SetTextSource(tables.Source());
        return engine.GetScene().CreateGameObject("SdkManager").AddComponent<SdkManager>();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Frame(Frame);
    }
    // Runs frames until `done` holds; fails the test after `limitSeconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30.0)
    {
        const double end = engine.GetTime().UnscaledElapsed() + limitSeconds;
        while (!done())
        {
            if (engine.GetTime().UnscaledElapsed() > end) return false;
            engine.Frame(Frame);
        }
        return true;
    }
    // Runs frames for `seconds` of unscaled time.
    void RunFor(double seconds)
    {
        const double end = engine.GetTime().UnscaledElapsed() + seconds - 1e-6;
        while (engine.GetTime().UnscaledElapsed() < end)
            engine.Frame(Frame);
    }

    // Event-log entries of `type`, oldest first.
    std::vector<nlohmann::json> EventsOf(std::string_view type) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& e : app->Events().Entries())
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
    std::vector<std::string> AdStages() const
    {
        std::vector<std::string> out;
        for (const auto& e : EventsOf("ad"))
            out.push_back(e.value("stage", ""));
        return out;
    }
    int LogCount(std::string_view text) const
    {
        int n = 0;
        for (const auto& e : log.Entries())
            n += e.Message.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    engine::LogCapture log;
    bool tablesLoaded = false;
    engine::Engine engine;
    std::unique_ptr<engine::Application> app;

private:
    std::unique_ptr<engine::Application> MakeApp()
    {
        FreshProcess();
        engine::Application::Settings settings;
        settings.AssetsDir = QUORLET_ASSETS_DIR;
        return std::make_unique<engine::Application>(engine, std::move(settings));
    }
};

} // namespace services_test
