#pragma once
// What a level restart needs of the rest of the game: the free restarts kept in the level
// pack, a rewarded video, and analytics. GameRestartServices is the game's own; tests give
// their own.
#include <cstdint>
#include <string>

#include "infra/tools/Delegate.h"
#include "services/ads/AdData.h"

class IRestartServices
{
public:
    virtual ~IRestartServices() = default;
    virtual std::int32_t AdCount() const = 0;
    // Stores the free restarts left (and saves the pack).
    virtual void SaveAd(std::int32_t count) = 0;
    // A rewarded video; `callBack(true)` when its reward was earned. May never answer.
    virtual void PlayReword(RewardADType type, Delegate<void(bool)> callBack) = 0;
    virtual void Event(const std::string& eventInfo) = 0;
};

// The level store's free restarts, the ad manager and the analytics wrapper.
class GameRestartServices final : public IRestartServices
{
public:
    std::int32_t AdCount() const override;
    void SaveAd(std::int32_t count) override;
    void PlayReword(RewardADType type, Delegate<void(bool)> callBack) override;
    void Event(const std::string& eventInfo) override;
};
