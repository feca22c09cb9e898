#pragma once
// The SDKs the services talk to in this process: the build's stand-ins, installed when the
// service configuration starts, or whatever a test installs first. Main loop only.
#include <memory>

#include "services/sdk/AdSdk.h"
#include "services/sdk/AnalyticsSdk.h"
#include "services/sdk/ComplianceSdk.h"

namespace sdk
{

class Sdks
{
public:
    static std::shared_ptr<IAdSdk> Ads();
    static std::shared_ptr<IAnalyticsSdk> Analytics();
    static std::shared_ptr<IComplianceSdk> Compliance();

    static void SetAds(std::shared_ptr<IAdSdk> ads);
    static void SetAnalytics(std::shared_ptr<IAnalyticsSdk> analytics);
    static void SetCompliance(std::shared_ptr<IComplianceSdk> compliance);

    // Drops all three.
    static void Reset();
};

} // namespace sdk
