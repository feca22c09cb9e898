/*
 * Places, words and slides the level caption of one board. Awake finds the canvas and its text,
 * remembers where the canvas was built and moves it out of view; Init then works out the shown
 * position for the current board, and Show and Hide tween the canvas between the two places. Init
 * must therefore run after the board's scale is known and before Show or Hide.
 */
#include "view/play/PuzzleInfo.h"

#include "core/records/Level.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "infra/texts/GameTexts.h"
#include "view/board/PuzzleScale.h"
#include "view/play/PuzzleState.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

void PuzzleInfo::Awake()
{
    _puzzleState = GetComponentInParent<PuzzleState>(true);
    _puzzleScale = GetComponentInParent<PuzzleScale>(true);
    _canvas = GetComponentInChildren<engine::Canvas>(true);
    _text = _canvas != nullptr ? _canvas->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
    // A caption already shown takes the new language at once.
    if (_languageToken == 0 && _text != nullptr)
        _languageToken = GameTexts::LanguageChanged().Subscribe(
            [self = engine::Handle<PuzzleInfo>(this)](GameLanguage)
            {
                // The handle gives null if the caption has been destroyed, and _shown stays false
                // until Init, so a caption not yet set up is left alone.
                if (PuzzleInfo* info = self.Get(); info != nullptr && info->_shown) info->ShowCaptionText();
            });
    if (_canvas == nullptr) return;
    engine::Transform& t = _canvas->GetTransform();
    _initPos = t.LocalPosition();
    // Out of view, along the canvas's own axes.
    t.SetLocalPosition(_initPos + t.LocalRotation() * _hidePos);
}

void PuzzleInfo::Init()
{
    if (_canvas == nullptr) return;
    const engine::Vector2 offset = _puzzleScale != nullptr ? _puzzleScale->Offset : engine::Vector2{0.0f};
    // Worked out from the position saved in Awake, so repeated calls do not add up. The vertical
    // offset counts twice: from (0, 1.7, -0.5), an offset of (-2, -1.5) gives (2, 4.7, -0.5).
    _showPos = _initPos - engine::Vector3(offset.x, offset.y, 0.0f) - engine::Vector3(0.0f, offset.y, 0.0f);
    engine::Transform& t = _canvas->GetTransform();
    t.SetLocalPosition(_showPos);
    ShowCaptionText();
    _shown = true;
    t.SetLocalPosition(_showPos + t.LocalRotation() * _hidePos);
    Highlight(false);
}

void PuzzleInfo::ShowCaptionText()
{
    if (_text == nullptr) return;
    const Core::Game::Level* level = _puzzleState != nullptr ? _puzzleState->Metadata() : nullptr;
    // Level numbers count from 0, so number 4 is shown as 5; without a puzzle the caption shows 1.
    _text->Text =
        GameTexts::Format(TextId::LevelCaption, std::to_string((level != nullptr ? level->Number() : 0) + 1));
}

void PuzzleInfo::OnDestroy()
{
    GameTexts::LanguageChanged().Unsubscribe(_languageToken);
    // Awake subscribes only when the token is 0.
    _languageToken = 0;
}

void PuzzleInfo::Show()
{
    if (_canvas == nullptr) return;
    Tweens()
        .MoveLocal(_canvas->GetGameObject(), _showPos, Control::GameDef::Get().MotionTime(TransitionTime))
        .SetDelay(Control::GameDef::Get().MotionDelay(TransitionDelay))
        .SetEase(engine::EaseKind::OutBack);
}

void PuzzleInfo::Hide()
{
    if (_canvas == nullptr) return;
    Tweens()
        .MoveLocal(_canvas->GetGameObject(), _showPos + _hidePos,
                   Control::GameDef::Get().MotionTime(TransitionTime))
        .SetDelay(Control::GameDef::Get().MotionDelay(TransitionDelay))
        .SetEase(engine::EaseKind::OutSine);
}

void PuzzleInfo::Highlight(bool enable)
{
    if (_text != nullptr) _text->TextColor = enable ? EnableColor : DisableColor;
}

} // namespace View::Game
