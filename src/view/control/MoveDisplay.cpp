#include "view/control/MoveDisplay.h"

#include "engine/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

#include <string>

namespace View::Control
{

namespace
{
// What a label shows for a count: its digits, or `instead` from five digits on.
std::string Shown(std::int64_t value, const char* instead)
{
    // The length of the text decides, so 9999 is shown as it is and 10000 is replaced; a minus
    // sign counts as a character too.
    std::string text = std::to_string(value);
    return text.size() >= 5 ? std::string(instead) : text;
}

engine::TextLabel* LabelTagged(const engine::Scene& scene, std::string_view tag)
{
    engine::GameObject* obj = scene.FindWithTag(tag);
    return obj ? obj->GetComponent<engine::TextLabel>() : nullptr;
}

const std::string& TextOf(const engine::Handle<engine::TextLabel>& label)
{
    // The return type is a reference, so the empty text for a missing label must outlive the call.
    static const std::string none;
    return label ? label->Text : none;
}
} // namespace

MoveDisplay* MoveDisplay::Find(const engine::Scene& scene)
{
    engine::GameObject* obj = scene.FindWithTag(Tag);
    return obj ? obj->GetComponent<MoveDisplay>() : nullptr;
}

void MoveDisplay::Awake()
{
    _moveText = LabelTagged(GetScene(), "MoveText");
    _highscoreText = LabelTagged(GetScene(), "HighscoreText");
    _highscoreDisplay = GetScene().FindWithTag("HighscoreDisplay");
    if (_highscoreDisplay) _highscoreDisplayStart = _highscoreDisplay->GetTransform().LocalPosition();
}

void MoveDisplay::Start()
{
    // The best-score panel starts hidden: moved along its own axes, in its parent's units, as
    // the slides that show and hide it are.
    if (engine::GameObject* panel = _highscoreDisplay.Get())
    {
        engine::Transform& t = panel->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * _highscoreDisplayEnd);
    }
}

bool MoveDisplay::IsFlipping() const
{
    return _rotateId != 0 && Tweens().IsTweening(_rotateId);
}

void MoveDisplay::UpdateText(std::int64_t moves, std::int64_t highscore, bool resetAnimation, bool immediate)
{
    if (highscore <= 0) highscore = 9999;
    const std::string movesString = Shown(moves, "lol");
    const std::string highscoreString = Shown(highscore, "9999");
    const float delay = immediate ? 1.0f : 2.0f;

    const bool flipping = IsFlipping();
    const bool panelShown = highscore != 9999;
    // During a flip the panel is sent again only when it must go the other way: a repeat of the
    // same figures leaves its slide as it was timed.
    if (engine::GameObject* panel = _highscoreDisplay.Get();
        panel && (!flipping || panelShown != _panelShown))
    {
        engine::TweenManager& tweens = Tweens();
        tweens.Cancel(*panel);
        if (panelShown)
            tweens.MoveLocal(*panel, _highscoreDisplayStart, TransitionTime)
                .SetDelay(delay + 0.8f)
                .SetEase(engine::EaseKind::OutSine);
        else
            tweens.MoveLocal(*panel, _highscoreDisplayStart + _highscoreDisplayEnd, TransitionTime)
                .SetDelay(TransitionDelay)
                .SetEase(engine::EaseKind::OutSine);
    }
    _panelShown = panelShown;

    if (flipping)
    {
        // No second flip: the running one shows the newest figures, mid-turn if its back still
        // has to face the viewer, else as it ends.
        _flipMoves = movesString;
        if (resetAnimation) _flipBest = highscoreString;
        return;
    }

    if (resetAnimation && (TextOf(_moveText) != movesString || TextOf(_highscoreText) != highscoreString))
    {
        // Both labels change while the display's back faces the viewer.
        _flipMoves = movesString;
        _flipBest = highscoreString;
        engine::Handle<MoveDisplay> self(this);
        const auto show = [self]
        {
            if (MoveDisplay* display = self.Get())
                display->SetLabels(display->_flipMoves, &display->_flipBest);
        };
        _rotateId = RotateDisplay(GetGameObject(), 0.8f, delay, show, show);
        return;
    }
    SetLabels(movesString, nullptr);
}

void MoveDisplay::SetLabels(std::string_view moves, const std::string* best)
{
    bool changed = false;
    if (engine::TextLabel* label = _moveText.Get(); label && label->Text != moves)
    {
        label->Text = std::string(moves);
        changed = true;
    }
    if (engine::TextLabel* label = _highscoreText.Get(); label && best && label->Text != *best)
    {
        label->Text = *best;
        changed = true;
    }
    // The flip calls in here on every step within its window; only a call that changes a text gets
    // past this point, so repeated steps add no further events.
    if (!changed) return;
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("hud", {{"moves", TextOf(_moveText)}, {"best", TextOf(_highscoreText)}});
}

int MoveDisplay::RotateDisplay(engine::GameObject& obj, float time, float delay, std::function<void()> update,
                               std::function<void()> onComplete)
{
    return obj.GetScene()
        .GetEngine()
        .Tweens()
        .RotateAround(obj, engine::Vectors::Right, 360.0f, time)
        .SetOnComplete(std::move(onComplete))
        .SetDelay(delay)
        .SetEase(engine::EaseKind::InOutBack)
        .SetOnUpdate(
            [update = std::move(update)](float angle)
            {
                if (angle < 0.0f) angle += 360.0f;
                if (angle > 180.0f && angle < 270.0f && update) update();
            })
        .Id();
}

} // namespace View::Control
