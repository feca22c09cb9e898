/*
 * Forwards game events to the analytics SDK. Init decides once whether the service runs; if not,
 * it sets m_Off, which each sending method tests first. The SDK is looked up on every call, and an
 * event is dropped when there is none.
 */
#include "services/analytics/UmengManager.h"

#include "engine/log/Log.h"
#include "services/BuildSettings.h"
#include "services/sdk/Sdks.h"

const std::string& UmengManager::APPKEY()
{
    static const std::string key(BuildSettings::AnalyticsAppKey());
    return key;
}

const std::string& UmengManager::CHANNELID()
{
    static const std::string channel(BuildSettings::Channel());
    return channel;
}

bool UmengManager::WellFormedAppKey(const std::string& key)
{
    if (key.size() != 24) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void UmengManager::Init()
{
    // Either outcome is final: a later call neither starts the SDK again nor repeats the warning.
    if (m_Started || m_Off) return;
    auto analytics = sdk::Sdks::Analytics();
    if (!analytics || !WellFormedAppKey(APPKEY()))
    {
        m_Off = true;
        engine::Log::Warning(analytics ? "统计服务未启动：构建设置中的统计 App Key 不是 24 位小写十六进制字符"
                                       : "统计服务未启动：没有统计 SDK");
        return;
    }
    m_Started = true;
    analytics->Init(APPKEY(), CHANNELID());
}

void UmengManager::Event(const std::string& eventInfo)
{
    if (m_Off) return;
    if (auto analytics = sdk::Sdks::Analytics()) analytics->Event(eventInfo);
}

void UmengManager::FinishLevel(int level)
{
    if (m_Off) return;
    if (auto analytics = sdk::Sdks::Analytics()) analytics->FinishLevel(std::to_string(level));
}

// StartLevel(12) sends "clicklv12", whereas FinishLevel(12) sends the bare "12".
void UmengManager::StartLevel(int level)
{
    if (m_Off) return;
    if (auto analytics = sdk::Sdks::Analytics()) analytics->StartLevel(CLICKLV + std::to_string(level));
}
