/*
 * Fills the win card with a level's result, pops it up and schedules its shrinking away. Awake
 * finds the card and its labels, and the other methods do nothing to the screen without a card.
 * Show sets the normal departure, Leave can only bring it forward, and Hide ends it at once. The
 * last scheduled departure is kept as a tween id and the time at which its shrink starts.
 */
#include "view/hud/WinMoment.h"

#include <algorithm>
#include <string>

#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "view/hud/HudTexts.h"

namespace View::Control
{

namespace
{
engine::TextLabel* LabelAt(engine::Transform& root, std::string_view name)
{
    engine::Transform* t = root.Find(name);
    return t != nullptr ? t->GetGameObject().GetComponent<engine::TextLabel>() : nullptr;
}
} // namespace

WinMoment* WinMoment::Find(const engine::Scene& scene)
{
    engine::GameObject* obj = scene.FindWithTag(std::string(Tag));
    return obj ? obj->GetComponent<WinMoment>() : nullptr;
}

void WinMoment::Awake()
{
    engine::Transform* card = GetTransform().Find("Card");
    _card = card != nullptr ? &card->GetGameObject() : nullptr;
    // Labels are looked up only below an existing card, and each may be absent; Show tests them
    // one by one.
    if (_card == nullptr) return;
    _title = LabelAt(*card, "WinTitle");
    _stars = LabelAt(*card, "WinStars");
    _figures = LabelAt(*card, "WinFigures");
    _note = LabelAt(*card, "WinNote");
    _card->SetActive(false);
}

bool WinMoment::Shown() const
{
    return _card != nullptr && _card->ActiveSelf();
}

void WinMoment::Show(int level, std::int64_t moves, std::int64_t best, std::optional<std::int64_t> par,
                     int stars, bool newBest)
{
    // Recorded before the card is checked, so the event is written even when there is no card to
    // show. A level without a par is logged with null.
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("winmoment", {{"level", level},
                                          {"moves", moves},
                                          {"best", best},
                                          {"par", par ? nlohmann::json(*par) : nlohmann::json(nullptr)},
                                          {"stars", stars},
                                          {"newBest", newBest}});
    if (_card == nullptr) return;
    if (_title)
        _title->Text = HudTexts::LevelTitle(level) + " " + std::string(GameTexts::Get(TextId::LevelWon));
    if (_stars)
    {
        _stars->Text = HudTexts::Stars(stars);
        // Without a par the stars are hidden, whatever count was passed.
        _stars->GetGameObject().SetActive(par.has_value());
    }
    if (_figures)
    {
        std::string text = std::string(GameTexts::Get(TextId::WinMoves)) + " " + std::to_string(moves) +
                           "    " + std::string(GameTexts::Get(TextId::WinBest)) + " " + std::to_string(best);
        if (par) text += "    " + std::string(GameTexts::Get(TextId::WinPar)) + " " + std::to_string(*par);
        _figures->Text = text;
    }
    if (_note)
    {
        // Reaching par takes precedence over a new best: 40 moves against a par of 42 shows the
        // par note even if newBest is set. With neither, the text is empty and the note is hidden.
        const bool atPar = par && moves <= *par;
        _note->Text = atPar     ? std::string(GameTexts::Get(TextId::AtPar))
                      : newBest ? std::string(GameTexts::Get(TextId::NewBest))
                                : std::string();
        _note->GetGameObject().SetActive(!_note->Text.empty());
    }
    engine::TweenManager& tweens = Tweens();
    // Stops the tweens of an earlier showing, so that an old shrink cannot pull against the new
    // pop.
    tweens.Cancel(*_card);
    _card->SetActive(true);
    _card->GetTransform().SetLocalScale(engine::Vector3(0.6f));
    tweens.Scale(*_card, engine::Vector3(1.0f), PopTime).SetEase(engine::EaseKind::OutBack);
    // The delay covers the pop as well, so the shrink starts only after the card has stood at full
    // size for ShowTime.
    ScheduleLeave(PopTime + ShowTime, ShrinkTime);
}

void WinMoment::Leave(float goneIn)
{
    if (!Shown()) return;
    goneIn = std::max(goneIn, 0.0f);
    // The shrink is fitted inside goneIn: were ShrinkTime 0.3, a goneIn of 1 would give a 0.7
    // delay and a 0.3 shrink, while 0.2 would give no delay and a 0.2 shrink.
    const float shrink = std::min(ShrinkTime, goneIn);
    const float delay = goneIn - shrink;
    // A request that would start the shrink no earlier than already planned is ignored, so
    // repeated calls cannot keep the card up longer.
    if (GetTime().Elapsed() + delay >= _leaveAt) return;
    ScheduleLeave(delay, shrink);
}

void WinMoment::ScheduleLeave(float delay, float shrink)
{
    engine::TweenManager& tweens = Tweens();
    // Only the previous departure is cancelled here, which leaves a pop that Show has just started
    // running.
    if (_leaveTween != 0) tweens.Cancel(_leaveTween);
    _leaveAt = GetTime().Elapsed() + delay;
    engine::Handle<WinMoment> self(this);
    const auto gone = [self]
    {
        if (WinMoment* moment = self.Get(); moment != nullptr && moment->_card != nullptr)
        {
            moment->_leaveTween = 0;
            moment->_card->SetActive(false);
        }
    };
    // With no time to shrink, the card goes at once, and its other tweens are stopped so that none
    // keeps scaling a hidden card.
    if (shrink <= 0.0f)
    {
        _leaveTween = 0;
        tweens.Cancel(*_card);
        _card->SetActive(false);
        return;
    }
    _leaveTween = tweens.Scale(*_card, engine::Vector3(0.0f), shrink)
                      .SetDelay(delay)
                      .SetEase(engine::EaseKind::InBack)
                      .SetOnComplete(gone)
                      .Id();
}

void WinMoment::Hide()
{
    if (_card == nullptr || !_card->ActiveSelf()) return;
    Tweens().Cancel(*_card);
    // The cancelled shrink's id is forgotten here, so a later schedule does not try to cancel it
    // again.
    _leaveTween = 0;
    _card->SetActive(false);
}

} // namespace View::Control
