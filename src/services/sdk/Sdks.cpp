/*
 * Keeps one process-wide set of three SDK pointers in a function-local static: setters replace a
 * slot, and getters hand out shared ownership of whatever it holds, which is null before the first
 * set and after Reset.
 */
#include "services/sdk/Sdks.h"

#include <utility>

namespace sdk
{

namespace
{
struct Installed
{
    std::shared_ptr<IAdSdk> Ads;
    std::shared_ptr<IAnalyticsSdk> Analytics;
    std::shared_ptr<IComplianceSdk> Compliance;
};
Installed& Current()
{
    static Installed installed;
    return installed;
}
} // namespace

std::shared_ptr<IAdSdk> Sdks::Ads()
{
    return Current().Ads;
}
std::shared_ptr<IAnalyticsSdk> Sdks::Analytics()
{
    return Current().Analytics;
}
std::shared_ptr<IComplianceSdk> Sdks::Compliance()
{
    return Current().Compliance;
}

void Sdks::SetAds(std::shared_ptr<IAdSdk> ads)
{
    Current().Ads = std::move(ads);
}
void Sdks::SetAnalytics(std::shared_ptr<IAnalyticsSdk> analytics)
{
    Current().Analytics = std::move(analytics);
}
void Sdks::SetCompliance(std::shared_ptr<IComplianceSdk> compliance)
{
    Current().Compliance = std::move(compliance);
}

void Sdks::Reset()
{
    // Moved out first: a stand-in's destructor may look at the registry.
    Installed gone = std::move(Current());
    // The slots are already null before the old objects are released, because gone is destroyed on
    // leaving the function.
    Current() = Installed{};
}

} // namespace sdk
