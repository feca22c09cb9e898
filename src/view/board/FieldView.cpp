/*
 * Shows a field as a pulsing highlight and hides it again. Awake collects the sibling components,
 * Init hides the field and records its resting scale and base colour, and Highlight then starts or
 * stops the pulses from those values. Init must therefore run before the first Highlight. The
 * alpha and scale tweens belong to the object, while the emission tween is tracked by its id
 * alone.
 */
#include "view/board/FieldView.h"

#include "core/items/Field.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenManager.h"
#include "view/board/Colorizer.h"
#include "view/board/ScaleScript.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"
#include "view/tuning/ViewTweens.h"

namespace View::Items
{

void FieldView::Awake()
{
    _fieldScale = GetComponent<Game::ScaleScript>();
    _colorizer = GetComponent<Colorizer>();
    _renderer = GetComponent<engine::Renderer>();
}

void FieldView::OnDestroy()
{
    // The emission pulse is not tied to this object; it must not outlive it.
    if (_emissionPulseId != 0) Tweens().Cancel(_emissionPulseId);
    _emissionPulseId = 0;
}

engine::Color FieldView::FieldColor() const
{
    return Control::GameDef::Get().FieldColor;
}

void FieldView::Init(Core::Items::Field& field, NodeView* parent, NodeView* connected)
{
    _field = &field;
    _parentNode = parent;
    _connectedNode = connected;
    if (_fieldScale) _fieldScale->SetField(field);
    if (_colorizer)
    {
        // SetPrimaryColor shows the colour, so the instant fade has to come second to leave the
        // field hidden.
        _colorizer->SetPrimaryColor(FieldColor());
        _colorizer->Fade(0.0f, 0.0f, _colorizer->Ease(), {});
    }
    // The placed scale is both the base of the pulse and what the fade-out restores, so the object
    // must already have its final scale here.
    _initScale = GetTransform().LocalScale();
    if (_renderer && _renderer->GetMaterial()) _initEmissionColor = _renderer->GetMaterial()->GetColor();
}

void FieldView::Highlight(bool enable)
{
    if (!_colorizer) return;
    if (enable)
    {
        _colorizer->PulseAppear(0.6f);
        PulseScale(0.6f);
        return;
    }
    // Cancelling comes before Fade, because the fade's own tween is attached to the same object
    // and would be stopped with the rest.
    Tweens().Cancel(GetGameObject());
    Tweens().Cancel(_emissionPulseId);
    _emissionPulseId = 0;
    // The fade may finish after this view is gone, so the callback holds a handle and checks it
    // instead of capturing the raw pointer.
    engine::Handle<FieldView> self(this);
    _colorizer->Fade(
        [self]
        {
            if (FieldView* view = self.Get()) view->GetTransform().SetLocalScale(view->_initScale);
        });
}

void FieldView::PulseScale(float time)
{
    // A second start would overwrite _emissionPulseId and leave the first endless emission pulse
    // with no id to cancel it by.
    if (_scalePulseId != 0 && Tweens().IsTweening(_scalePulseId)) return;
    _scalePulseId = Tween::Rules::Scale(Tweens(), GetGameObject(), _initScale + engine::Vector3(0.05f), time,
                                        Game::Setup(engine::EaseKind::InOutSine, 0.0f, -1));
    // A renderer (and material) can be taken away while the pulse runs: the step then skips.
    engine::Handle<engine::Renderer> renderer(_renderer);
    const engine::Color base = _initEmissionColor;
    _emissionPulseId = Tween::Rules::Value(
        Tweens(), nullptr, 0.7f, 1.1f, time,
        [renderer, base](float v)
        {
            engine::Renderer* r = renderer.Get();
            if (r && r->GetMaterial())
                r->GetMaterial()->SetColor(engine::Material::EmissionColorId, base * v);
        },
        Game::Setup(engine::EaseKind::InOutSine, 0.0f, -1));
}

} // namespace View::Items
