#include "view/hud/WinMoment.h"

#include <string>

#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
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
        const bool atPar = par && moves <= *par;
        _note->Text = atPar     ? std::string(GameTexts::Get(TextId::AtPar))
                      : newBest ? std::string(GameTexts::Get(TextId::NewBest))
                                : std::string();
        _note->GetGameObject().SetActive(!_note->Text.empty());
    }
    engine::TweenManager& tweens = Tweens();
    tweens.Cancel(*_card);
    _card->SetActive(true);
    _card->GetTransform().SetLocalScale(engine::Vector3(0.6f));
    tweens.Scale(*_card, engine::Vector3(1.0f), PopTime).SetEase(engine::EaseKind::OutBack);
    engine::Handle<WinMoment> self(this);
    tweens.Scale(*_card, engine::Vector3(0.0f), ShrinkTime)
        .SetDelay(PopTime + ShowTime)
        .SetEase(engine::EaseKind::InBack)
        .SetOnComplete(
            [self]
            {
                if (WinMoment* moment = self.Get(); moment != nullptr && moment->_card != nullptr)
                    moment->_card->SetActive(false);
            });
}

void WinMoment::Hide()
{
    if (_card == nullptr || !_card->ActiveSelf()) return;
    Tweens().Cancel(*_card);
    _card->SetActive(false);
}

} // namespace View::Control
