#pragma once
// The advertising SDK as the game sees it: rewarded videos and template banners.
//
//   Init(config, done)            starts the SDK; `done(success, message)` comes on the main loop
//   RequestPermissionIfNecessary  asks for the runtime permissions it needs
//   CreateAdNative()              an ad loader
//   IAdNative::LoadRewardVideoAd  a rewarded video for a request; the listener hears the outcome
//                                 on the main loop
//   IRewardVideoAd                a loaded video: listeners, ShowRewardVideoAd, Dispose; the
//                                 interaction listener's reports may come from the SDK's own
//                                 thread
//   IAdNative::LoadExpressBannerAd, IExpressAd, ShowExpressBannerAd, DestroyExpressAd
//                                 template banners, all on the main loop
//
// The game's code talks to the SDK only through these calls. The build's SDK is the stand-in
// of StandInAds.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk
{

// What the SDK reads when it starts.
struct AdSdkConfig
{
    std::string AppId;
    std::string AppName;
    bool Debug = false;
};

enum class AdOrientation
{
    Vertical,
    Horizontal,
};

// One ad request, as the request builder fills it.
struct AdSlot
{
    std::string CodeId;
    bool SupportDeepLink = false;
    int ImageAcceptedWidth = 0;
    int ImageAcceptedHeight = 0;
    float ExpressViewAcceptedWidth = 0.0f;
    float ExpressViewAcceptedHeight = 0.0f;
    int AdCount = 1;
    std::string RewardName;
    std::int32_t RewardAmount = 0;
    std::string UserID;
    std::string MediaExtra;
    AdOrientation Orientation = AdOrientation::Vertical;
};

// Download progress of advertised apps.
class IAppDownloadListener
{
public:
    virtual ~IAppDownloadListener() = default;
    virtual void OnIdle() = 0;
    virtual void OnDownloadActive(std::int64_t totalBytes, std::int64_t currBytes,
                                  const std::string& fileName, const std::string& appName) = 0;
    virtual void OnDownloadPaused(std::int64_t totalBytes, std::int64_t currBytes,
                                  const std::string& fileName, const std::string& appName) = 0;
    virtual void OnDownloadFailed(std::int64_t totalBytes, std::int64_t currBytes,
                                  const std::string& fileName, const std::string& appName) = 0;
    virtual void OnDownloadFinished(std::int64_t totalBytes, const std::string& fileName,
                                    const std::string& appName) = 0;
    virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

// A playing rewarded video. The SDK may call these on its own thread.
class IRewardAdInteractionListener
{
public:
    virtual ~IRewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoSkip() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, std::int32_t rewardAmount,
                                const std::string& rewardName) = 0;
};

class IRewardVideoAd
{
public:
    virtual ~IRewardVideoAd() = default;
    virtual void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) = 0;
    virtual void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) = 0;
    virtual void ShowRewardVideoAd() = 0;
    // Releases the video; nothing is reported for it afterwards.
    virtual void Dispose() = 0;
};

// The loading of a rewarded video.
class IRewardVideoAdListener
{
public:
    virtual ~IRewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) = 0;
    virtual void OnRewardVideoCached() = 0;
    virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) = 0;
};

class IExpressAd;

// A shown banner.
class IExpressAdInteractionListener
{
public:
    virtual ~IExpressAdInteractionListener() = default;
    virtual void OnAdViewRenderSucc(IExpressAd* ad, float width, float height) = 0;
    virtual void OnAdViewRenderError(IExpressAd* ad, int code, const std::string& message) = 0;
    virtual void OnAdShow(IExpressAd* ad) = 0;
    virtual void OnAdClicked(IExpressAd* ad) = 0;
    virtual void OnAdClose(IExpressAd* ad) = 0;
    virtual void onAdRemoved(IExpressAd* ad) = 0;
};

// The banner's close menu.
class IDislikeInteractionCallback
{
public:
    virtual ~IDislikeInteractionCallback() = default;
    virtual void OnSelected(int position, const std::string& value, bool enforce) = 0;
    virtual void OnCancel() = 0;
    virtual void OnShow() = 0;
    virtual void OnRefuse() = 0;
};

class IExpressAd
{
public:
    virtual ~IExpressAd() = default;
    virtual void SetSlideIntervalTime(int milliseconds) = 0;
    virtual void SetDownloadListener(std::shared_ptr<IAppDownloadListener> listener) = 0;
    virtual void SetExpressInteractionListener(std::shared_ptr<IExpressAdInteractionListener> listener) = 0;
};

// The loading of template banners.
class IExpressAdListener
{
public:
    virtual ~IExpressAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnExpressAdLoad(const std::vector<std::shared_ptr<IExpressAd>>& ads) = 0;
};

class IAdNative
{
public:
    virtual ~IAdNative() = default;
    virtual void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener) = 0;
    virtual void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener) = 0;
};

class IAdSdk
{
public:
    using InitCallback = std::function<void(bool success, const std::string& message)>;

    virtual ~IAdSdk() = default;
    virtual void Init(const AdSdkConfig& config, InitCallback done) = 0;
    virtual void RequestPermissionIfNecessary() = 0;
    virtual std::shared_ptr<IAdNative> CreateAdNative() = 0;
    // The native ad manager's banner calls.
    virtual void ShowExpressBannerAd(std::shared_ptr<IExpressAd> ad,
                                     std::shared_ptr<IExpressAdInteractionListener> interaction,
                                     std::shared_ptr<IDislikeInteractionCallback> dislike) = 0;
    virtual void DestroyExpressAd(std::shared_ptr<IExpressAd> ad) = 0;
    // Whether a rewarded video is on the screen, waiting for the player rather than for the
    // game (a scripted run's wait-idle does not hold on it).
    virtual bool VideoOnScreen() const { return false; }
};

} // namespace sdk
