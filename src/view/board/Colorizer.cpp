/*
 * Paints an object and the renderers below it, using brightness for lit and dark and alpha for
 * showing and hiding. Awake gathers the materials, and SetPrimaryColor fixes the two brightness
 * targets and the resting alpha that later calls aim for. Changes are either made at once, for
 * zero time, or run as tweens. In node mode the short forms of Highlight and Darken instead swap
 * in private copies of the tuning record's state materials, and the material swapped in becomes
 * the one that later colour changes write to.
 */
#include "view/board/Colorizer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "view/board/ArcView.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace View::Items
{

using Control::GameDef;
using Utility::HsbColor;
namespace Rules = View::Tween::Rules;

namespace
{

// Stands in for an empty callback, so that Fade can call its completion without testing it.
void NoAction() {}

} // namespace

float Colorizer::DarkBrightnessScale() const
{
    return GameDef::Get().DarkBrightnessScale;
}
float Colorizer::TransitionTime() const
{
    return GameDef::Get().ColorTransitionTime;
}
engine::EaseKind Colorizer::Ease() const
{
    return GameDef::Get().ColorEase;
}

void Colorizer::Awake()
{
    // Without a renderer or material, _material is null and the colour is tracked in _ownColor
    // alone.
    selfRenderer = GetComponent<engine::Renderer>();
    _material = selfRenderer ? selfRenderer->GetMaterial() : nullptr;
    // Every renderer below, the own one included, except an arc's: an arc held in a node keeps
    // its own colour when the node fades or darkens.
    GetGameObject().ForEachInTree(
        [&](engine::GameObject& obj)
        {
            if (obj.GetComponent<ArcView>() != nullptr) return;
            for (engine::Renderer* renderer : obj.GetComponents<engine::Renderer>())
            {
                if (renderer->GetMaterial()) _childMaterials.push_back(renderer->GetMaterial());
            }
        });
    // Until a view sets one, the object keeps its designed colour (and the previous colour is
    // transparent black).
    SetPrimaryColor(CurrentColor());
}

void Colorizer::SetPrimaryColor(engine::Color color)
{
    _previousColor = _primaryColor;
    _primaryColor = color;
    _primaryHsb = HsbColor::FromColor(color);
    // Only the brightness is scaled: a primary brightness of 0.8 with a scale of 0.5 gives a dark
    // one of 0.4.
    _darkHsb = HsbColor(_primaryHsb.H, _primaryHsb.S, _primaryHsb.B * DarkBrightnessScale(), _primaryHsb.A);
    SetCurrentColor(color);
}

// Changes the primary colour but keeps the state on show: lit or dark, and the present alpha.
// These are read first, because SetPrimaryColor overwrites them.
void Colorizer::Repaint(engine::Color color)
{
    const float alpha = CurrentColor().a;
    const float b = CurrentHsb().B;
    // In the middle of a transition the nearer target wins. With lit at 1.0 and dark at 0.4, a
    // brightness of 0.6 counts as dark; a tie counts as lit.
    const bool dark = std::abs(b - _darkHsb.B) < std::abs(b - _primaryHsb.B);
    std::optional<std::size_t> stateShown;
    for (std::size_t i = 0; i < _stateCopies.size(); ++i)
        if (_stateCopies[i] && _stateCopies[i] == _material) stateShown = i;
    const engine::Color previous = _previousColor;
    SetPrimaryColor(color);
    // SetPrimaryColor has just replaced the remembered colour; putting it back keeps the alpha
    // that Previous() returns to.
    _previousColor = previous;
    engine::Color shown = dark ? HsbColor::ToColor(_darkHsb) : color;
    // A node showing a state material takes the new one's colour; the copies are made afresh
    // from the tuning record's new materials the next time a state is shown.
    const auto& stateMats = GameDef::Get().StateMats;
    if (stateShown && *stateShown < stateMats.size() && stateMats[*stateShown])
    {
        shown = stateMats[*stateShown]->GetColor();
        // Recording the new source stops ShowStateMaterial from cloning again for the state on
        // show, whose copy is recoloured in place below.
        _stateSources[*stateShown] = stateMats[*stateShown];
    }
    // A cleared source no longer matches the record's material, which forces a new clone when that
    // state is next shown.
    for (std::size_t i = 0; i < _stateSources.size(); ++i)
        if (!stateShown || i != *stateShown) _stateSources[i] = nullptr;
    SetCurrentColor(shown.WithAlpha(alpha));
}

engine::Color Colorizer::CurrentColor() const
{
    // The own material is the reference for the whole tree; the child materials are written but
    // not read back.
    return _material ? _material->GetColor() : _ownColor;
}

void Colorizer::SetCurrentColor(engine::Color color)
{
    _ownColor = color;
    if (_material) _material->SetColor(color);
    for (const auto& material : _childMaterials)
        material->SetColor(color);
}

HsbColor Colorizer::CurrentHsb() const
{
    return HsbColor::FromColor(CurrentColor());
}

// Writes the own material only and does not go through the child list, unlike SetCurrentColor.
void Colorizer::SetCurrentHsb(HsbColor hsb)
{
    const engine::Color color = HsbColor::ToColor(hsb);
    _ownColor = color;
    if (_material) _material->SetColor(color);
}

engine::Color Colorizer::Brightness(engine::Color color, float b)
{
    const HsbColor hsb = HsbColor::FromColor(color);
    return HsbColor::ToColor(HsbColor(hsb.H, hsb.S, b, hsb.A));
}

// --- brightness

void Colorizer::Highlight()
{
    // State index 1 is the lit material and 0 the dark one. The swap is immediate, so the
    // transition time plays no part in node mode.
    if (isNode)
        ShowStateMaterial(1);
    else
        Highlight(TransitionTime(), 0.0f, Ease());
}

void Colorizer::Highlight(float time)
{
    if (isNode)
        ShowStateMaterial(1);
    else
        Highlight(time, 0.0f, Ease());
}

// This full form works on brightness even in node mode. A tween starts from the present
// brightness, so a half-finished change continues from where it stands.
void Colorizer::Highlight(float time, float delay, engine::EaseKind ease)
{
    _previousColor = CurrentColor();
    if (Rules::IsZeroTime(time))
        SetCurrentColor(Brightness(CurrentColor(), _primaryHsb.B));
    else
        BrightnessTween(CurrentHsb().B, _primaryHsb.B, time, delay, ease);
}

void Colorizer::Darken()
{
    if (isNode)
        ShowStateMaterial(0);
    else
        Darken(TransitionTime(), 0.0f, Ease());
}

void Colorizer::Darken(float time)
{
    if (isNode)
        ShowStateMaterial(0);
    else
        Darken(time, 0.0f, Ease());
}

void Colorizer::Darken(float time, float delay, engine::EaseKind ease)
{
    _previousColor = CurrentColor();
    // Zero time also skips the delay: the colour is set within this call.
    if (Rules::IsZeroTime(time))
        SetCurrentColor(Brightness(CurrentColor(), _darkHsb.B));
    else
        BrightnessTween(CurrentHsb().B, _darkHsb.B, time, delay, ease);
}

void Colorizer::BrightnessTween(float from, float to, float time, float delay, engine::EaseKind ease)
{
    Rules::TweenSetup setup;
    setup.Delay = delay;
    setup.Ease = ease;
    // Each step keeps the hue, saturation and alpha the material has at that moment.
    Rules::Value(
        Tweens(), &GetGameObject(), from, to, time,
        [this](float b) { SetCurrentColor(Brightness(CurrentColor(), b)); }, std::move(setup));
}

// --- alpha

void Colorizer::Appear()
{
    Appear(TransitionTime(), 0.0f, Ease(), 1.0f, 1.0f);
}

void Colorizer::Appear(float time)
{
    Appear(time, 0.0f, Ease(), 1.0f, 1.0f);
}

// The speed factor multiplies the duration, so a larger value is slower: a time of 0.5 with a
// factor of 2 takes 1.0. The target is the primary colour's own alpha, so a translucent object
// does not become opaque.
void Colorizer::Appear(float time, float delay, engine::EaseKind ease, float animationSpeed, float delayScale)
{
    _previousColor = CurrentColor();
    if (Rules::IsZeroTime(time))
        SetCurrentColor(CurrentColor().WithAlpha(_primaryColor.a));
    else
        AlphaTween(_primaryColor.a, time * animationSpeed, delay * delayScale, ease, nullptr);
}

void Colorizer::Fade(std::function<void()> onComplete)
{
    Fade(TransitionTime(), 0.0f, Ease(), std::move(onComplete));
}

void Colorizer::Fade(float time, std::function<void()> onComplete)
{
    Fade(time, 0.0f, Ease(), std::move(onComplete));
}

void Colorizer::Fade(float time, float delay, engine::EaseKind ease, std::function<void()> onComplete)
{
    // Replaced before the branch, since the zero-time path calls it directly and an empty
    // std::function would throw.
    if (!onComplete) onComplete = NoAction;
    _previousColor = CurrentColor();
    if (Rules::IsZeroTime(time))
    {
        SetCurrentColor(CurrentColor().WithAlpha(0.0f));
        // The fade is over: whoever waits for it learns so now.
        onComplete();
        return;
    }
    AlphaTween(0.0f, time, delay, ease, std::move(onComplete));
}

void Colorizer::PulseAppear(float time)
{
    _previousColor = CurrentColor();
    const float rest = _primaryColor.a;
    // Rises slightly above the resting alpha, then swings between that peak and rest: with a rest
    // of 0.6 it climbs to 0.7 and pulses back towards 0.6. The rest value is captured here, so a
    // later primary colour does not alter a pulse already under way.
    AlphaTween(rest + 0.1f, time, 0.0f, engine::EaseKind::InOutSine,
               [this, rest, time]
               {
                   Rules::TweenSetup pulse;
                   pulse.Ease = engine::EaseKind::InOutSine;
                   pulse.RoundTrips = -1;
                   Rules::Alpha(Tweens(), GetGameObject(), rest, time, std::move(pulse));
               });
}

// Tweens alpha back to the value remembered by the last change, for instance the one before a
// Fade. It does not update the remembered colour, so repeated calls aim for the same alpha.
int Colorizer::Previous(float time, float delay, engine::EaseKind ease)
{
    return AlphaTween(_previousColor.a, time, delay, ease, nullptr);
}

int Colorizer::AlphaTween(float to, float time, float delay, engine::EaseKind ease,
                          std::function<void()> onComplete)
{
    Rules::TweenSetup setup;
    setup.Delay = delay;
    setup.Ease = ease;
    setup.OnComplete = std::move(onComplete);
    return Rules::Alpha(Tweens(), GetGameObject(), to, time, std::move(setup));
}

// --- node mode

void Colorizer::ShowStateMaterial(std::size_t index)
{
    const auto& stateMats = GameDef::Get().StateMats;
    // Both materials must exist even to show one of them. The error is logged once per colouriser,
    // since this can be reached at every highlight.
    if (stateMats.size() < 2 || !stateMats[0] || !stateMats[1])
    {
        if (!_stateMatsErrorLogged)
        {
            _stateMatsErrorLogged = true;
            engine::Log::Error("Colorizer on \"" + GetGameObject().Name() +
                               "\": the tuning record needs a dark and a lit state material; the node keeps "
                               "its colour");
        }
        return;
    }
    if (!selfRenderer) return;
    // The colouriser's own copy: alpha tweens write the material a renderer shows, and a
    // shared one would fade every node of every board at once.
    if (_stateSources.size() != 2)
    {
        _stateSources.assign(2, nullptr);
        _stateCopies.assign(2, nullptr);
    }
    // Sources are compared by pointer, so a palette change that creates new materials leads to a
    // new clone, while an unchanged record reuses the copy.
    if (_stateSources[index] != stateMats[index])
    {
        _stateSources[index] = stateMats[index];
        _stateCopies[index] = stateMats[index]->Clone();
    }
    const std::shared_ptr<engine::Material>& copy = _stateCopies[index];
    // The state is already on show, and rewriting it would gain nothing.
    if (copy == _material) return;
    // The node keeps its present transparency (it may be waving in or out).
    const float alpha = CurrentColor().a;
    copy->SetColor(copy->GetColor().WithAlpha(alpha));
    selfRenderer->SetMaterial(copy);
    // The child list must follow the swap, or SetCurrentColor would go on painting the replaced
    // material. This comes before _material is reassigned because the old pointer is what the
    // search looks for.
    std::replace(_childMaterials.begin(), _childMaterials.end(), _material, copy);
    _material = copy;
}

} // namespace View::Items
