/*
 * Serves three account values straight from the build's macros; compilation stops at the #error
 * when any of them is not defined.
 */
#include "services/BuildSettings.h"

#if !defined(QUORLET_REWARD_AD_UNIT) || !defined(QUORLET_ANALYTICS_APPKEY) || !defined(QUORLET_CHANNEL)
#error "the account values come from the build (src/services/CMakeLists.txt)"
#endif

std::string_view BuildSettings::RewardAdUnit()
{
    return QUORLET_REWARD_AD_UNIT;
}
std::string_view BuildSettings::AnalyticsAppKey()
{
    return QUORLET_ANALYTICS_APPKEY;
}
std::string_view BuildSettings::Channel()
{
    return QUORLET_CHANNEL;
}
