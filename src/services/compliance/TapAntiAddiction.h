#pragma once
// Drives the store's play-time compliance kit when the service configuration asks for it:
// identifies the player with a stable identifier, tells the kit when play starts, and quits the
// game when the kit stops play.
//
// The identifier: the stored preference "IdentifyKey" once a login succeeded; before that, the
// device's identifier followed by a counter of this run (…0, …1, …2, then the third again).
//
// Messages: every one is logged ("----…code:" + code) and recorded in the event log
// ("compliance"). 500 stores the identifier and saves the preferences at once, then enters the
// game; 1030 marks a time limit, after which a 1000 (logout) identifies the player again; 9002
// logs out and quits through the quit path; the others are only logged. Every message is then
// forwarded to InfoMsgNotify.
//
// Quitting: the default path waits for the level pack's writes to reach the disk, then asks the
// application to stop after this frame (the platform then shuts down in order). The app may set
// its own path, which must let the level store finish its last write in the same way.
#include <cstdint>
#include <functional>
#include <string>

#include "infra/tools/Action.h"
#include "services/compliance/AddictionCallbackType.h"
#include "services/sdk/ComplianceSdk.h"

class TapAntiAddiction
{
public:
    static constexpr const char* IdentifyKey = "IdentifyKey";
    // Fresh identifiers made at most in one run.
    static constexpr std::int32_t MaxFreshIdentifiers = 3;

    static TapAntiAddiction& Instance();

    Action<AddictionCallbackType, sdk::ComplianceExtra> InfoMsgNotify;

    void Init(const std::string& gameIdentifier);
    void TapHandleFastIdentify();
    void TapFastIdentify();
    std::string GetGuid();
    void Logout();

    // The kit's message handler.
    void OnMessage(int code, const sdk::ComplianceExtra& extra);

    AddictionCallbackType CurCode() const { return m_CurCode; }
    const std::string& UserIdentifier() const { return m_UserIdentifier; }
    bool NoAdult() const { return m_NoAdult; }

    // How the game quits when the kit stops play; none: the default path above.
    static void SetQuitPath(std::function<void()> quit);

    // A fresh process for tests: no identifiers made, nothing started.
    static void ResetForTests();

private:
    AddictionCallbackType m_CurCode{0};
    std::string m_UserIdentifier;
    bool m_NoAdult = false;
    static inline std::int32_t m_IdIndex = 0;
};
