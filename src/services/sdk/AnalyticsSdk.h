#pragma once
// The analytics SDK as the game sees it: started once with the app key and channel label, then
// custom events by id and level records by level name.
#include <string>

namespace sdk
{

class IAnalyticsSdk
{
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void Init(const std::string& appKey, const std::string& channelId) = 0;
    virtual void Event(const std::string& eventId) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
};

} // namespace sdk
