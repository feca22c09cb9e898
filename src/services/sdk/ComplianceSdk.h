#pragma once
// The store login and play-time compliance kit as the game sees it.
//
//   Init(config)                 the game identifier, the kit's options and its two handlers
//   Startup(useLogin, id, token) identifies the player; the kit answers with messages
//   EnterGame / LeaveGame        play starts / stops
//   Logout                       the player is logged out of the kit
// Messages carry an integer code and the kit's extra data; they arrive on the main loop.
#include <functional>
#include <string>

namespace sdk
{

// What the kit says besides its code.
struct ComplianceExtra
{
    std::string UserType;
    std::string LimitTipType;
    std::string RestrictType;
    std::string Description;
    std::string Title;
};

struct ComplianceConfig
{
    std::string GameIdentifier;
    bool UseTimeLimit = false;
    bool UsePaymentLimit = false;
    std::function<void(int code, const ComplianceExtra& extra)> OnMessage;
    std::function<void(const std::string& message)> OnException;
};

class IComplianceSdk
{
public:
    virtual ~IComplianceSdk() = default;
    virtual void Init(ComplianceConfig config) = 0;
    virtual void Startup(bool useTapLogin, const std::string& userIdentifier,
                         const std::string& accessToken) = 0;
    virtual void EnterGame() = 0;
    virtual void LeaveGame() = 0;
    virtual void Logout() = 0;
};

} // namespace sdk
