#pragma once
// Account values that come from the build's configuration (CMake cache variables of
// src/services), never from the sources: the rewarded video's ad unit code, the analytics app
// key and the channel label. A store build configures its own; the defaults are the local
// stand-in accounts'. The app key is a secret of the account: it is never logged.
#include <string_view>

class BuildSettings
{
public:
    static std::string_view RewardAdUnit();
    static std::string_view AnalyticsAppKey();
    static std::string_view Channel();
};
