#pragma once
// Our stand-in for the play-time compliance kit. Its messages come from a script
// (StandInSettings: default one login success, 500): the first identification of a run plays
// the script, each message at its moment of game time (unscaled) after the identification, or a
// frame after the message before it. Every call the game makes is logged; later
// identifications are logged and answer nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "services/sdk/ComplianceSdk.h"
#include "services/sdk/standin/StandInSettings.h"

namespace engine
{
class Engine;
}

namespace sdk
{

class StandInCompliance final : public IComplianceSdk
{
public:
    // Follows `engine`'s clock (null: the caller advances it with Advance).
    StandInCompliance(engine::Engine* engine, std::vector<ComplianceMessage> script);
    ~StandInCompliance() override;
    StandInCompliance(const StandInCompliance&) = delete;
    StandInCompliance& operator=(const StandInCompliance&) = delete;

    void Init(ComplianceConfig config) override;
    void Startup(bool useTapLogin, const std::string& userIdentifier,
                 const std::string& accessToken) override;
    void EnterGame() override;
    void LeaveGame() override;
    void Logout() override;

    // Moves the clock to `now` and delivers the messages due by then.
    void Advance(double now);

    const std::string& GameIdentifier() const { return m_Config.GameIdentifier; }
    // Every identifier the game started the kit up with, in order.
    const std::vector<std::string>& Startups() const { return m_Startups; }
    bool InGame() const { return m_InGame; }
    int Logouts() const { return m_Logouts; }

private:
    engine::Engine* m_Engine;
    std::uint64_t m_Hook = 0;
    std::vector<ComplianceMessage> m_Script;
    ComplianceConfig m_Config;
    std::vector<std::string> m_Startups;
    bool m_InGame = false;
    int m_Logouts = 0;

    double m_Clock = 0.0;
    bool m_Playing = false;
    std::size_t m_Next = 0;
    double m_StartedAt = 0.0;
};

} // namespace sdk
