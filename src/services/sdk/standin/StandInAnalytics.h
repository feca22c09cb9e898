#pragma once
// Our stand-in for the analytics SDK: every event goes to the engine's analytics sink, so it
// lands in the analytics file and in the event log. Events sent before Init are kept (up to
// MaxKept, the newest) and sent once it runs, with one warning.
//
//   Event(id)          the custom event `id`, no values
//   StartLevel(name)   the event "level.start" with the value "level"
//   FinishLevel(name)  the event "level.finish" with the value "level"
#include <deque>
#include <string>

#include "services/sdk/AnalyticsSdk.h"

namespace sdk
{

class StandInAnalytics final : public IAnalyticsSdk
{
public:
    static constexpr std::size_t MaxKept = 256;
    static constexpr const char* LevelStartEvent = "level.start";
    static constexpr const char* LevelFinishEvent = "level.finish";

    void Init(const std::string& appKey, const std::string& channelId) override;
    void Event(const std::string& eventId) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;

    bool Started() const { return m_Started; }
    const std::string& Channel() const { return m_Channel; }
    std::size_t KeptCount() const { return m_Kept.size(); }

private:
    struct Kept
    {
        std::string Name;
        std::string Level; // empty: a custom event without values
    };
    void Send(const Kept& event);
    void SendOrKeep(Kept event);

    bool m_Started = false;
    std::string m_Channel;
    std::deque<Kept> m_Kept;
    std::size_t m_Dropped = 0;
};

} // namespace sdk
