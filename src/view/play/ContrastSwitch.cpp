/*
 * Switches the board between its standard palette and a high-contrast one and remembers the choice
 * in the preferences. The shared GameDef holds the palette in force: Apply reads the old colours
 * from it, writes the new ones into it and repaints the colorizers that showed an old one. Awake
 * restores the saved choice and listens to the contrast buttons, whose presses go through Set.
 */
#include "view/play/ContrastSwitch.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/Colorizer.h"
#include "view/hud/ButtonScript.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

namespace
{
bool SameColor(engine::Color a, engine::Color b)
{
    // The match is exact, so a colour even slightly off a palette entry counts as none of its
    // roles.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The colour of `from` that `c` is, carried over to `to`; `c` itself when it is none of them
// (a marker, a checkmark).
engine::Color Carry(engine::Color c, const Items::BoardPalette& from, const Items::BoardPalette& to)
{
    const std::pair<engine::Color, engine::Color> roles[] = {
        {from.Node, to.Node},   {from.NodeFinal, to.NodeFinal}, {from.Arc, to.Arc},
        {from.Field, to.Field}, {from.GridLine, to.GridLine},   {from.GridPoint, to.GridPoint},
    };
    // The first match wins: if node and arc shared a colour in `from`, arcs would take the new
    // node colour.
    for (const auto& [old, now] : roles)
        if (SameColor(c, old)) return now;
    return c;
}
} // namespace

void ContrastSwitch::Awake()
{
    // Taken before Apply can overwrite GameDef, since this copy is the only way back to the
    // standard colours.
    if (Control::GameDef* def = Control::GameDef::TryGet()) _standard = Items::BoardPalette::Of(*def);
    if (engine::Application* app = engine::Application::TryCurrent())
        _on = app->Prefs().GetInt(std::string(PrefsKey)) == 1;
    if (_on) Apply(true);

    for (engine::GameObject* obj : GetScene().FindGameObjectsWithTag("Button"))
        if (auto* button = obj->GetComponent<Control::ButtonScript>();
            button && button->ButtonType == Control::ButtonType::HighContrast)
        {
            // The handle lets a press that comes after this component has gone do nothing.
            engine::Handle<ContrastSwitch> self(this);
            const engine::EventToken token = button->ButtonPressed.Subscribe(
                [self](Control::ButtonType)
                {
                    if (ContrastSwitch* sw = self.Get()) sw->Set(!sw->HighContrast());
                });
            _subscriptions.emplace_back(button, token);
        }
}

void ContrastSwitch::Start()
{
    PaintCamera();
}

void ContrastSwitch::OnDestroy()
{
    // A button may have gone first; its handle is then empty and there is nothing to unsubscribe
    // from.
    for (auto& [button, token] : _subscriptions)
        if (Control::ButtonScript* b = button.Get()) b->ButtonPressed.Unsubscribe(token);
    _subscriptions.clear();
}

void ContrastSwitch::Set(bool on)
{
    // Setting the same value again skips the repaint but still saves it and paints the camera.
    if (on != _on) Apply(on);
    _on = on;
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Prefs().SetInt(std::string(PrefsKey), on ? 1 : 0);
    PaintCamera();
}

void ContrastSwitch::Apply(bool on)
{
    Control::GameDef* def = Control::GameDef::TryGet();
    if (def == nullptr) return;
    // Has to be read before ApplyTo changes GameDef, or no colorizer would match its old colour.
    const Items::BoardPalette from = Items::BoardPalette::Of(*def);
    const Items::BoardPalette to = on ? Items::BoardPalette::HighContrast() : _standard;
    to.ApplyTo(*def);
    for (Items::Colorizer* colorizer : GetScene().FindObjectsOfType<Items::Colorizer>(true))
    {
        const engine::Color primary = colorizer->PrimaryColor();
        const engine::Color next = Carry(primary, from, to);
        if (!SameColor(next, primary)) colorizer->Repaint(next);
    }
}

void ContrastSwitch::PaintCamera()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    const Control::GameDef* def = Control::GameDef::TryGet();
    if (camera && def) camera->BackgroundColor = def->BackgroundColor;
}

} // namespace View::Game
