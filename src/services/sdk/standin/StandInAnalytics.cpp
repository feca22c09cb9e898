/*
 * Passes analytics events on to the running application, holding back those that come before Init.
 * SendOrKeep chooses by m_Started: until it is set events join a bounded queue, which Init sends
 * oldest first, and afterwards they go straight through.
 */
#include "services/sdk/standin/StandInAnalytics.h"

#include "engine/log/Log.h"
#include "engine/runtime/Application.h"

namespace sdk
{

void StandInAnalytics::Init(const std::string& /*appKey*/, const std::string& channelId)
{
    if (m_Started) return;
    m_Started = true;
    m_Channel = channelId;
    if (m_Kept.empty()) return;
    std::string message = "analytics: " + std::to_string(m_Kept.size()) +
                          " event(s) sent before the analytics service started were kept and are sent now";
    if (m_Dropped > 0)
        message += " (" + std::to_string(m_Dropped) + " older one(s) did not fit and were dropped)";
    engine::Log::Warning(message);
    // Swapped out before sending, so m_Kept is already empty while the events go out.
    std::deque<Kept> kept;
    kept.swap(m_Kept);
    for (const Kept& event : kept)
        Send(event);
}

void StandInAnalytics::Event(const std::string& eventId)
{
    SendOrKeep({eventId, {}});
}
void StandInAnalytics::StartLevel(const std::string& level)
{
    SendOrKeep({LevelStartEvent, level});
}
void StandInAnalytics::FinishLevel(const std::string& level)
{
    SendOrKeep({LevelFinishEvent, level});
}

void StandInAnalytics::SendOrKeep(Kept event)
{
    if (m_Started)
    {
        Send(event);
        return;
    }
    // With 256 events kept, the next one pushes out the oldest and m_Dropped goes up by one.
    if (m_Kept.size() >= MaxKept)
    {
        m_Kept.pop_front();
        ++m_Dropped;
    }
    m_Kept.push_back(std::move(event));
}

void StandInAnalytics::Send(const Kept& event)
{
    engine::Application* app = engine::Application::TryCurrent();
    // With no current application the event is lost, not kept again.
    if (app == nullptr) return;
    if (event.Level.empty())
        app->GetAnalytics().CustomEvent(event.Name);
    else
        app->GetAnalytics().CustomEvent(event.Name, {{"level", event.Level}});
}

} // namespace sdk
