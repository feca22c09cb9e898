/*
 * Plays a script of compliance messages against the engine's unscaled clock. The first Startup
 * starts the script, and Advance, called by an input-phase hook, sends each message to the
 * configured OnMessage when its time has come. The other calls just record state and write to the
 * log.
 */
#include "services/sdk/standin/StandInCompliance.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace sdk
{

StandInCompliance::StandInCompliance(engine::Engine* engine, std::vector<ComplianceMessage> script)
    : m_Engine(engine), m_Script(std::move(script))
{
    if (m_Engine == nullptr) return;
    m_Clock = m_Engine->GetTime().UnscaledElapsed();
    // The hook captures this bare, so the destructor has to remove it.
    m_Hook = m_Engine->AddHook(engine::FramePhase::Input,
                               [this] { Advance(m_Engine->GetTime().UnscaledElapsed()); });
}

StandInCompliance::~StandInCompliance()
{
    if (m_Engine != nullptr && m_Hook != 0) m_Engine->RemoveHook(m_Hook);
}

void StandInCompliance::Init(ComplianceConfig config)
{
    m_Config = std::move(config);
    engine::QuietLog::Info("compliance kit: started for " + m_Config.GameIdentifier);
}

void StandInCompliance::Startup(bool useTapLogin, const std::string& userIdentifier,
                                const std::string& /*accessToken*/)
{
    m_Startups.push_back(userIdentifier);
    engine::QuietLog::Info(std::string("compliance kit: identification") +
                           (useTapLogin ? " with store login" : ""));
    // Only the first identification starts the script; later ones are recorded and nothing more.
    if (m_Startups.size() > 1 || m_Script.empty()) return;
    m_Playing = true;
    m_Next = 0;
    m_StartedAt = m_Clock;
}

void StandInCompliance::EnterGame()
{
    m_InGame = true;
    engine::QuietLog::Info("compliance kit: game entered");
}

void StandInCompliance::LeaveGame()
{
    m_InGame = false;
    engine::QuietLog::Info("compliance kit: game left");
}

void StandInCompliance::Logout()
{
    ++m_Logouts;
    engine::QuietLog::Info("compliance kit: logged out");
}

void StandInCompliance::Advance(double now)
{
    if (now > m_Clock) m_Clock = now;
    // Called at the start of every frame; the identification came during an earlier frame, so
    // the first message arrives a frame after it at the soonest.
    while (m_Playing && m_Next < m_Script.size())
    {
        const ComplianceMessage& message = m_Script[m_Next];
        // At counts from the identification, not from the message before: started at 10.0, a
        // message with At 2.0 waits for clock 12.0.
        if (message.At && m_StartedAt + *message.At > m_Clock) return;
        ++m_Next;
        m_Playing = m_Next < m_Script.size();
        // A message without a time goes out one Advance after its predecessor, while timed ones
        // already due follow in the same call. The position is moved on before OnMessage runs, so
        // the script's state is up to date inside the callback.
        const bool nextWaitsAFrame = m_Playing && !m_Script[m_Next].At;
        if (m_Config.OnMessage) m_Config.OnMessage(message.Code, ComplianceExtra{});
        if (nextWaitsAFrame) return;
    }
}

} // namespace sdk
