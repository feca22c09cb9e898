/*
 * Shows a full-screen advertisement card that counts down, reports the outcome to its ad and
 * closes on a button or the back key. Awake builds the card, captures the input and stops game
 * time; Update then runs the countdown on unscaled time and reads the captured input. Completion
 * is reported when the countdown ends and closing when the player closes the card, so an early
 * close reports no completion. Close only asks for destruction, and OnDestroy gives back the input
 * and the time scale. A card without an ad to show has no countdown and no reward.
 */
#include "services/sdk/standin/AdCard.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "infra/texts/GameTexts.h"
#include "services/sdk/standin/StandInAds.h"

namespace sdk
{

namespace
{
engine::Application* App()
{
    return engine::Application::TryCurrent();
}

// The text accessors return references, so the fallback for a missing label has to be a string
// that outlives the call.
const std::string& Empty()
{
    static const std::string empty;
    return empty;
}
} // namespace

// A no-fill card starts at zero seconds, and Update skips its countdown, so it never reports
// completion.
AdCard::AdCard(std::shared_ptr<StandInRewardVideoAd> ad, bool noFill)
    : m_Ad(std::move(ad)), m_NoFill(noFill), m_SecondsLeft(noFill ? 0.0f : StandInAds::CountdownSeconds)
{
}

AdCard* AdCard::Find(engine::Scene& scene)
{
    return scene.FindObjectOfType<AdCard>();
}

const std::string& AdCard::CountdownText() const
{
    const engine::TextLabel* label = m_Countdown.Get();
    return label != nullptr ? label->Text : Empty();
}

const std::string& AdCard::RewardLine() const
{
    const engine::TextLabel* label = m_Reward.Get();
    return label != nullptr ? label->Text : Empty();
}

const std::string& AdCard::NoticeText() const
{
    const engine::TextLabel* label = m_Notice.Get();
    return label != nullptr ? label->Text : Empty();
}

void AdCard::Awake()
{
    Build();
    if (engine::Application* app = App())
    {
        app->GetInput().BeginCapture();
        m_Captured = true;
    }
    // The game stops beneath the card, as it does under a full-screen advertisement on a phone.
    engine::Time& time = GetEngine().GetTime();
    // The scale found here is put back in OnDestroy, so a game that was already slowed or paused
    // returns to that state.
    m_PausedTimeScale = time.TimeScale();
    time.SetTimeScale(0.0f);
}

// Sizes follow the shorter screen side, so the panel fits in both orientations, and rows are
// placed as fractions of the panel height from the screen's centre. The reward and notice labels
// are left out of a no-fill card; their handles stay empty and their accessors return an empty
// string.
void AdCard::Build()
{
    engine::Screen screen;
    if (engine::Application* app = App()) screen = app->GetScreen();
    const float w = static_cast<float>(screen.Width);
    const float h = static_cast<float>(screen.Height);
    const float unit = std::min(w, h);

    engine::GameObject& self = GetGameObject();
    self.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::Scene& scene = GetScene();
    engine::Transform* root = &self.GetTransform();
    const auto child = [&](const char* name, float x, float y) -> engine::GameObject&
    {
        engine::GameObject& obj = scene.CreateGameObject(name, root);
        obj.GetTransform().SetLocalPosition({x, y, 0.0f});
        return obj;
    };

    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float panelW = unit * 0.8f;
    const float panelH = unit * 0.9f;
    child("AdBackdrop", cx, cy)
        .AddComponent<engine::SpriteRenderer>(engine::Vector2{w, h}, engine::Color{0.0f, 0.0f, 0.0f, 0.78f});
    child("AdPanel", cx, cy)
        .AddComponent<engine::SpriteRenderer>(engine::Vector2{panelW, panelH},
                                              engine::Color{0.97f, 0.96f, 0.93f, 1.0f});
    child("AdTitle", cx, cy + panelH * 0.36f)
        .AddComponent<engine::TextLabel>(std::string(GameTexts::Get(TextId::AdTitle)), unit * 0.07f,
                                         engine::Color{0.2f, 0.2f, 0.22f, 1.0f});
    if (!m_NoFill)
    {
        // What watching earns, in the game's words where it gave them.
        std::string reward(GameTexts::Get(TextId::AdReward));
        if (m_Ad)
        {
            // The SDK object may be gone while its ad is still held; the line then falls back to
            // the request's own reward name and amount.
            const std::shared_ptr<StandInAds> sdk = m_Ad->Sdk();
            reward += sdk ? sdk->RewardShown(m_Ad->Slot())
                          : m_Ad->Slot().RewardName + " ×" + std::to_string(m_Ad->Slot().RewardAmount);
        }
        engine::Log::Info("stand-in ads: the card offers \"" + reward + "\"");
        m_Reward = &child("AdReward", cx, cy + panelH * 0.19f)
                        .AddComponent<engine::TextLabel>(reward, unit * 0.045f,
                                                         engine::Color{0.62f, 0.25f, 0.05f, 1.0f});
    }
    auto& countdown =
        child("AdCountdown", cx, cy + panelH * 0.03f)
            .AddComponent<engine::TextLabel>("", unit * 0.06f, engine::Color{0.3f, 0.3f, 0.33f, 1.0f});
    m_Countdown = &countdown;
    if (!m_NoFill)
        m_Notice =
            &child("AdNotice", cx, cy - panelH * 0.12f)
                 .AddComponent<engine::TextLabel>(std::string(GameTexts::Get(TextId::AdEarlyClose)),
                                                  unit * 0.042f, engine::Color{0.36f, 0.36f, 0.4f, 1.0f});
    // Size and centre are kept because OnCloseButton tests against them, not against the drawn
    // sprite. On a 1080 by 1920 screen the button is 388.8 by 129.6 around (540, 648.96), so it
    // takes x from 345.6 to 734.4.
    m_CloseSize = {unit * 0.36f, unit * 0.12f};
    m_CloseCentre = {cx, cy - panelH * 0.32f};
    engine::GameObject& close = child(CloseButtonName.data(), m_CloseCentre.x, m_CloseCentre.y);
    close.AddComponent<engine::SpriteRenderer>(m_CloseSize, engine::Color{0.16f, 0.55f, 0.85f, 1.0f});
    engine::GameObject& closeText = scene.CreateGameObject("AdCloseText", &close.GetTransform());
    closeText.AddComponent<engine::TextLabel>(std::string(GameTexts::Get(TextId::AdClose)), unit * 0.055f,
                                              engine::Color::White());
    // Fills the countdown label, created empty above, before the first Update. For a no-fill card
    // this is the only call, as its text does not change.
    ShowSeconds();
}

void AdCard::ShowSeconds()
{
    engine::TextLabel* label = m_Countdown.Get();
    if (label == nullptr) return;
    if (m_NoFill)
    {
        label->Text = std::string(GameTexts::Get(TextId::AdNoFill));
        return;
    }
    // Rounds up, so 4.2 seconds left shows 5 and 0 appears only at the end. The small subtraction
    // absorbs float error: 3.00005 shows 3 instead of 4.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, m_SecondsLeft) - 1e-4f));
    // The label is rewritten only when the whole second changes, not on every frame.
    if (seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    label->Text = GameTexts::Format(TextId::AdCountdown, std::to_string(seconds));
}

bool AdCard::OnCloseButton(engine::Vector2 point) const
{
    return std::abs(point.x - m_CloseCentre.x) <= m_CloseSize.x * 0.5f &&
           std::abs(point.y - m_CloseCentre.y) <= m_CloseSize.y * 0.5f;
}

void AdCard::Update()
{
    if (m_Closed) return;
    if (!m_NoFill && !m_Finished)
    {
        // Unscaled time is needed here: Awake set the time scale to zero, so the scaled delta
        // would never move the countdown.
        m_SecondsLeft -= GetTime().UnscaledDeltaTime();
        if (m_SecondsLeft <= 0.0f)
        {
            m_SecondsLeft = 0.0f;
            m_Finished = true;
            // Asked once and used for both the report and the notice, so the player reads the same
            // outcome that the ad reports. m_Finished keeps this block from running a second time.
            const bool rewards = m_Ad && m_Ad->Rewards();
            if (m_Ad) m_Ad->ReportComplete(rewards);
            if (engine::TextLabel* notice = m_Notice.Get())
                notice->Text = std::string(GameTexts::Get(rewards ? TextId::AdRewarded : TextId::AdRefused));
        }
        ShowSeconds();
    }

    engine::Application* app = App();
    if (app == nullptr) return;
    // The back key closes the card, as it closes an advertisement on a phone.
    if (app->GetInput().CapturedKeyDown(engine::BackKey))
    {
        Close();
        return;
    }
    for (const engine::PointerEvent& e : app->GetInput().CapturedPointerEvents())
    {
        const engine::Vector2 at{e.Position.x, e.Position.y};
        // A close needs a press and a release on the button by the same pointer. Sliding off
        // before lifting, or a cancelled touch, drops the press. A second finger landing on the
        // button takes the press over.
        if (e.Phase == engine::PointerPhase::Down && OnCloseButton(at))
        {
            m_Pressed = true;
            m_PressedId = e.Id;
        }
        else if (m_Pressed && e.Id == m_PressedId &&
                 (e.Phase == engine::PointerPhase::Up || e.Phase == engine::PointerPhase::Cancel))
        {
            m_Pressed = false;
            if (e.Phase == engine::PointerPhase::Up && OnCloseButton(at))
            {
                Close();
                return;
            }
        }
    }
}

void AdCard::Close()
{
    if (m_Closed) return;
    // Set before the report, so a listener that leads back here cannot report the close twice. It
    // also stops Update if that runs again before the object is destroyed.
    m_Closed = true;
    if (m_Ad) m_Ad->ReportClose();
    GetScene().Destroy(&GetGameObject());
}

void AdCard::OnDestroy()
{
    // A card taken down with its scene still lets go of the input and the clock.
    if (m_Captured)
    {
        if (engine::Application* app = App()) app->GetInput().EndCapture();
        m_Captured = false;
    }
    GetEngine().GetTime().SetTimeScale(m_PausedTimeScale);
}

} // namespace sdk
