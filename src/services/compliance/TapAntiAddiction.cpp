/*
 * Gives the compliance kit an identifier and turns its messages into state, stored preferences or
 * a quit. Init hands over the handlers and starts identification; from then on control comes back
 * through OnMessage, which updates the latest code and the time-limit flag. The identifier passed
 * to Startup stays in m_UserIdentifier, because a success message carries none and the one to
 * store must be the one last sent. The kit and the application are looked up at each use, and a
 * missing one skips its step.
 */
#include "services/compliance/TapAntiAddiction.h"

#include <memory>

#include "core/format/LevelParser.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "infra/tools/MyTools.h"
#include "services/ServiceEvents.h"
#include "services/sdk/Sdks.h"

namespace
{
std::unique_ptr<TapAntiAddiction>& Slot()
{
    static std::unique_ptr<TapAntiAddiction> instance;
    return instance;
}

// Held outside the instance, so a path set before the first Instance call is kept.
std::function<void()>& QuitPath()
{
    static std::function<void()> quit;
    return quit;
}
} // namespace

TapAntiAddiction& TapAntiAddiction::Instance()
{
    if (!Slot()) Slot() = std::make_unique<TapAntiAddiction>();
    return *Slot();
}

void TapAntiAddiction::ResetForTests()
{
    Slot().reset();
    m_IdIndex = 0;
}

void TapAntiAddiction::SetQuitPath(std::function<void()> quit)
{
    QuitPath() = std::move(quit);
}

void TapAntiAddiction::Init(const std::string& gameIdentifier)
{
    auto kit = sdk::Sdks::Compliance();
    if (!kit)
    {
        engine::Log::Warning("防沉迷未启动：没有防沉迷 SDK");
        return;
    }
    sdk::ComplianceConfig config;
    config.GameIdentifier = gameIdentifier;
    config.UseTimeLimit = false;
    config.UsePaymentLimit = false;
    // The handler holds a bare this, so the kit must not deliver messages once ResetForTests has
    // destroyed the instance.
    config.OnMessage = [this](int code, const sdk::ComplianceExtra& extra) { OnMessage(code, extra); };
    config.OnException = [](const std::string&) {};
    kit->Init(std::move(config));
    // Startup comes after Init, because the kit answers it through the handlers given there.
    TapHandleFastIdentify();
}

void TapAntiAddiction::TapHandleFastIdentify()
{
    m_UserIdentifier = GetGuid();
    if (auto kit = sdk::Sdks::Compliance()) kit->Startup(false, m_UserIdentifier, "");
}

void TapAntiAddiction::TapFastIdentify()
{
    // The store login is not part of this build: the kit starts up with store login on and the
    // token the login would give, none.
    m_UserIdentifier = GetGuid();
    if (auto kit = sdk::Sdks::Compliance()) kit->Startup(true, m_UserIdentifier, "");
}

// A stored identifier wins and leaves the counter alone. Otherwise a device "abc" gives abc0, abc1
// and abc2, and a fourth call falls back to the identifier last sent. The counter moves with each
// fresh result, even if the caller does not keep it.
std::string TapAntiAddiction::GetGuid()
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app != nullptr)
    {
        std::string stored = app->Prefs().GetString(IdentifyKey);
        if (!stored.empty()) return stored;
    }
    if (m_IdIndex >= MaxFreshIdentifiers) return m_UserIdentifier;
    const std::string device = app != nullptr ? app->DeviceUniqueIdentifier() : std::string();
    return device + std::to_string(m_IdIndex++);
}

void TapAntiAddiction::Logout()
{
    if (m_CurCode == AddictionCallbackType::CALLBACK_CODE_LOGIN_SUCCESS)
    {
        if (auto kit = sdk::Sdks::Compliance())
        {
            kit->Logout();
            kit->LeaveGame();
        }
    }
    if (QuitPath())
    {
        QuitPath()();
        return;
    }
    // The level pack's last write reaches the disk before the game goes.
    Core::Game::LevelParser::FinishWrites();
    if (engine::Application* app = engine::Application::TryCurrent()) app->Quit();
}

void TapAntiAddiction::OnMessage(int code, const sdk::ComplianceExtra& extra)
{
    engine::QuietLog::Info("--------------------------------------------------------------code:" +
                           std::to_string(code));
    ServiceEvents::Compliance(code);
    m_CurCode = static_cast<AddictionCallbackType>(code);
    switch (m_CurCode)
    {
    case AddictionCallbackType::CALLBACK_CODE_REAL_NAME_STOP:
        Logout();
        break;
    case AddictionCallbackType::CALLBACK_CODE_TIME_LIMIT:
        m_NoAdult = true;
        break;
    case AddictionCallbackType::CALLBACK_CODE_LOGIN_SUCCESS:
        if (engine::Application* app = engine::Application::TryCurrent())
        {
            app->Prefs().SetString(IdentifyKey, m_UserIdentifier);
            app->Prefs().Save();
        }
        if (auto kit = sdk::Sdks::Compliance()) kit->EnterGame();
        break;
    default:
        break;
    }
    // 1030 followed by 1000 identifies once; the flag is then cleared, so a further 1000 does
    // nothing here until another 1030.
    if (m_NoAdult && m_CurCode == AddictionCallbackType::CALLBACK_CODE_LOGOUT)
    {
        TapHandleFastIdentify();
        m_NoAdult = false;
    }
    if (InfoMsgNotify) MyTools::Notify(InfoMsgNotify, m_CurCode, extra);
}
