#include "view/templates/ShellObjects.h"

#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameAudioObject.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/FpsCounter.h"
#include "view/hud/HudTexts.h"
#include "view/hud/MenuRotator.h"
#include "view/hud/MoveDisplay.h"
#include "view/hud/NavigationScript.h"
#include "view/hud/ReadableSize.h"
#include "view/hud/RobotCtrl.h"
#include "view/hud/ScreenAnchor.h"
#include "view/hud/ShellTexts.h"
#include "view/hud/TableText.h"
#include "view/hud/TapCatcher.h"
#include "view/hud/TipItem.h"
#include "view/hud/TipPanel.h"
#include "view/list/GameController.h"
#include "view/list/KeyboardPlay.h"
#include "view/play/ContrastSwitch.h"
#include "view/templates/PlayHudObjects.h"
#include "view/tuning/AccessPrefs.h"
#include "view/tuning/GameDef.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace View::Control
{

namespace
{

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

// The shell's palette: soft ivory buttons with slate icons, a warm accent.
const Color ButtonFace = Color::FromBytes(242, 238, 228);
const Color IconColor = Color::FromBytes(58, 68, 88);
const Color OffColor = Color::FromBytes(214, 84, 84);
const Color Accent = Color::FromBytes(245, 184, 72);
const Color PanelColor = Color::FromBytes(40, 50, 70);
const Color LabelColor = Color::FromBytes(250, 248, 240);
const Color RuleColor = Color::FromBytes(72, 84, 108);

// The settings panel's measures, in HUD units.
constexpr float SettingsPanelWidth = 7.0f;
constexpr float SettingsTitleHeight = 1.7f;
constexpr float SettingsRowHeight = 1.8f;
constexpr float SettingsSwitchScale = 1.15f;
// The keys' help at the panel's foot.
constexpr float SettingsHelpHeight = 3.0f * SettingsHelpSize + 0.7f;

Transform* T(GameObject& obj)
{
    return &obj.GetTransform();
}

GameObject& Mesh(Scene& scene, Transform* parent, const std::string& name, MeshKind kind, Vector3 position,
                 Vector3 scale, Color color, Vector3 euler = Vector3(0.0f))
{
    GameObject& obj = scene.CreateGameObject(name, parent);
    obj.GetTransform().SetLocalPosition(position);
    obj.GetTransform().SetLocalScale(scale);
    obj.GetTransform().SetLocalEulerAngles(euler);
    auto& renderer = obj.AddComponent<engine::MeshRenderer>(kind);
    renderer.GetMaterial()->SetColor(color);
    return obj;
}

GameObject& Anchor(Scene& scene, Transform* parent, const std::string& name, engine::Vector2 anchor,
                   engine::Vector2 offset, ScreenAnchor::Space mode = ScreenAnchor::Space::World)
{
    GameObject& obj = scene.CreateGameObject(name, parent);
    auto& a = obj.AddComponent<ScreenAnchor>();
    a.Anchor = anchor;
    a.Offset = offset;
    a.Mode = mode;
    return obj;
}

engine::TextLabel& Label(Scene& scene, Transform* parent, const std::string& name, const std::string& text,
                         Vector3 position, float size, Color color)
{
    GameObject& obj = scene.CreateGameObject(name, parent);
    obj.GetTransform().SetLocalPosition(position);
    return obj.AddComponent<engine::TextLabel>(text, size, color);
}

// The icons, drawn on the button's face (z < 0 faces the camera) from a few flat boxes.
void Icon(Scene& scene, Transform* face, ButtonType type, bool off)
{
    const float z = -0.3f;
    const Vector3 thin{1.0f, 1.0f, 0.05f};
    switch (type)
    {
    case ButtonType::LevelSelect: // a list: three bars
        for (int i = 0; i < 3; ++i)
            Mesh(scene, face, "Bar", MeshKind::Box, {0.0f, 0.22f - 0.22f * static_cast<float>(i), z},
                 thin * Vector3(0.5f, 0.1f, 1.0f), IconColor);
        break;
    case ButtonType::RestartLevel: // a circling arrow: a ring of segments and a head
        for (int i = 0; i < 7; ++i)
        {
            const float a = (40.0f + 40.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
            Mesh(scene, face, "Arc", MeshKind::Box, {0.24f * std::cos(a), 0.24f * std::sin(a), z},
                 thin * Vector3(0.17f, 0.08f, 1.0f), IconColor,
                 {0.0f, 0.0f, 40.0f + 40.0f * static_cast<float>(i) + 90.0f});
        }
        Mesh(scene, face, "Head", MeshKind::Box, {0.2f, 0.2f, z}, thin * Vector3(0.16f, 0.16f, 1.0f),
             IconColor, {0.0f, 0.0f, 45.0f});
        break;
    case ButtonType::Settings: // a cog: a wheel with eight short teeth and a hole
        Mesh(scene, face, "Wheel", MeshKind::Cylinder, {0.0f, 0.0f, z}, {0.4f, 0.05f, 0.4f}, IconColor,
             {90.0f, 0.0f, 0.0f});
        for (int i = 0; i < 4; ++i)
            Mesh(scene, face, "Teeth", MeshKind::Box, {0.0f, 0.0f, z}, thin * Vector3(0.56f, 0.11f, 1.0f),
                 IconColor, {0.0f, 0.0f, 45.0f * static_cast<float>(i)});
        Mesh(scene, face, "Hole", MeshKind::Cylinder, {0.0f, 0.0f, z - 0.03f}, {0.16f, 0.02f, 0.16f},
             ButtonFace, {90.0f, 0.0f, 0.0f});
        break;
    case ButtonType::MusicToggle: // a note
        Mesh(scene, face, "NoteHead", MeshKind::Sphere, {-0.08f, -0.16f, z}, {0.2f, 0.16f, 0.05f}, IconColor);
        Mesh(scene, face, "Stem", MeshKind::Box, {0.02f, 0.04f, z}, thin * Vector3(0.05f, 0.42f, 1.0f),
             IconColor);
        Mesh(scene, face, "Flag", MeshKind::Box, {0.1f, 0.2f, z}, thin * Vector3(0.18f, 0.07f, 1.0f),
             IconColor, {0.0f, 0.0f, -30.0f});
        break;
    case ButtonType::SfxToggle: // a speaker with two waves
        Mesh(scene, face, "Cone", MeshKind::Box, {-0.14f, 0.0f, z}, thin * Vector3(0.16f, 0.2f, 1.0f),
             IconColor);
        Mesh(scene, face, "Horn", MeshKind::Box, {-0.04f, 0.0f, z}, thin * Vector3(0.12f, 0.36f, 1.0f),
             IconColor);
        for (int i = 0; i < 2; ++i)
            Mesh(scene, face, "Wave", MeshKind::Box, {0.1f + 0.1f * static_cast<float>(i), 0.0f, z},
                 thin * Vector3(0.04f, 0.18f + 0.14f * static_cast<float>(i), 1.0f), IconColor);
        break;
    case ButtonType::ReducedMotionToggle: // a ball with three speed lines behind it
        Mesh(scene, face, "Ball", MeshKind::Sphere, {0.14f, 0.0f, z}, {0.24f, 0.24f, 0.05f}, IconColor);
        for (int i = 0; i < 3; ++i)
            Mesh(scene, face, "Speed", MeshKind::Box, {-0.14f, 0.12f - 0.12f * static_cast<float>(i), z},
                 thin * Vector3(0.22f - 0.05f * static_cast<float>(i == 1 ? 0 : 1), 0.05f, 1.0f), IconColor);
        break;
    case ButtonType::HapticsToggle: // a phone with a buzz on either side
        Mesh(scene, face, "Phone", MeshKind::Box, {0.0f, 0.0f, z}, thin * Vector3(0.22f, 0.4f, 1.0f),
             IconColor);
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 2; ++i)
                Mesh(scene, face, "Buzz", MeshKind::Box,
                     {static_cast<float>(side) * (0.19f + 0.07f * static_cast<float>(i)), 0.0f, z},
                     thin * Vector3(0.035f, 0.24f - 0.08f * static_cast<float>(i), 1.0f), IconColor);
        break;
    case ButtonType::CloseSettings: // a cross
        for (int i = 0; i < 2; ++i)
            Mesh(scene, face, "Bar", MeshKind::Box, {0.0f, 0.0f, z}, thin * Vector3(0.56f, 0.1f, 1.0f),
                 IconColor, {0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)});
        break;
    case ButtonType::HighContrast: // a disc half dark, half light
        Mesh(scene, face, "Ring", MeshKind::Cylinder, {0.0f, 0.0f, z}, {0.5f, 0.04f, 0.5f}, IconColor,
             {90.0f, 0.0f, 0.0f});
        Mesh(scene, face, "Light", MeshKind::Cylinder, {0.0f, 0.0f, z - 0.02f}, {0.4f, 0.03f, 0.4f},
             ButtonFace, {90.0f, 0.0f, 0.0f});
        Mesh(scene, face, "Dark", MeshKind::Box, {0.1f, 0.0f, z - 0.04f}, thin * Vector3(0.2f, 0.4f, 1.0f),
             IconColor);
        break;
    case ButtonType::LanguageToggle: // the language's name, a text of its own (see Shape)
        break;
    case ButtonType::Hint: // a light bulb on its screw base
        Mesh(scene, face, "Bulb", MeshKind::Sphere, {0.0f, 0.07f, z}, {0.34f, 0.34f, 0.05f}, Accent);
        Mesh(scene, face, "Base", MeshKind::Box, {0.0f, -0.17f, z}, thin * Vector3(0.16f, 0.14f, 1.0f),
             IconColor);
        break;
    }
    if (off)
        Mesh(scene, face, "Off", MeshKind::Box, {0.0f, 0.0f, z - 0.02f}, thin * Vector3(0.7f, 0.08f, 1.0f),
             OffColor, {0.0f, 0.0f, 45.0f});
}

GameObject& Shape(Scene& scene, Transform* parent, const std::string& name, ButtonType type, bool off)
{
    GameObject& shape = scene.CreateGameObject(name, parent);
    shape.GetTransform().SetLocalScale(Vector3(ButtonDrawnSize));
    Mesh(scene, T(shape), "Face", MeshKind::Cylinder, Vector3(0.0f), {1.0f, 0.4f, 1.0f}, ButtonFace,
         {90.0f, 0.0f, 0.0f});
    Icon(scene, T(shape), type, off);
    if (type == ButtonType::LanguageToggle)
    {
        engine::TextLabel& languageName =
            Label(scene, T(shape), "LanguageName", "", {0.0f, 0.0f, -0.3f}, 0.4f, IconColor);
        languageName.GetGameObject().AddComponent<TableText>(TextId::LanguageName);
    }
    return shape;
}

// A tip's backdrop is 600 x 84 canvas units, drawn at TipScale: 7.5 x 1.05 HUD units, its left
// edge at 1.7 HUD units (the robot ends at 1.5), its centre 0.9 above the safe area's bottom.
constexpr float TipScale = 0.9f;
constexpr float TipPlaceX = 1.7f + 600.0f * TipScale / ScreenAnchor::ReferencePixelsPerUnit / 2.0f;
constexpr float TipPlaceY = 0.9f;

// Animator states are functions of time; these are the robot's.
void Appear(GameObject& obj, float t)
{
    // Out of nothing with a little overshoot, over 0.7 s.
    const float x = std::min(1.0f, t / 0.7f);
    const float c = 1.70158f;
    const float s = 1.0f + (c + 1.0f) * std::pow(x - 1.0f, 3.0f) + c * std::pow(x - 1.0f, 2.0f);
    obj.GetTransform().SetLocalScale(Vector3(s));
}

void Idle(GameObject& obj, float t)
{
    obj.GetTransform().SetLocalPosition({0.0f, 0.04f * std::sin(t * 2.0f), 0.0f});
}

void Walk(GameObject& obj, float t)
{
    // A bouncing step twice a second, leaning into it; the legs swing (children "LegL"/"LegR").
    const float phase = t * 2.0f * std::numbers::pi_v<float> * 2.0f;
    obj.GetTransform().SetLocalPosition({0.0f, 0.08f * std::abs(std::sin(phase)), 0.0f});
    obj.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 4.0f * std::sin(phase)});
    if (Transform* left = obj.GetTransform().Find("LegL"))
        left->SetLocalEulerAngles({25.0f * std::sin(phase), 0.0f, 0.0f});
    if (Transform* right = obj.GetTransform().Find("LegR"))
        right->SetLocalEulerAngles({-25.0f * std::sin(phase), 0.0f, 0.0f});
}

} // namespace

ButtonScript& BuildButton(Scene& scene, Transform* parent, ButtonType type)
{
    Scene::CreationBatch batch(scene);
    GameObject& obj = scene.CreateGameObject(std::string(ButtonTypeName(type)), parent);
    obj.SetTag("Button");
    // The hit area is a little larger than the disc, so a finger just off its edge still presses
    // it; it reaches a little more upwards than down (towards the screen's edge for the top row,
    // away from the board).
    obj.AddComponent<engine::BoxCollider>(Vector3(0.0f, ButtonHitRaise, 0.0f),
                                          Vector3(ButtonHitSize, ButtonHitSize, 0.4f));
    auto& button = obj.AddComponent<ButtonScript>();
    button.ButtonType = type;
    if (type == ButtonType::HighContrast)
    {
        // Off unless stored as 1: the plain look first, the stored switch picks the "on" look.
        button.ButtonShapePrimary = &Shape(scene, T(obj), "Off", type, true);
        GameObject& onLook = Shape(scene, T(obj), "On", type, false);
        onLook.SetActive(false);
        button.ButtonShapeSecondary = &onLook;
        button.prefsKey = std::string(Game::ContrastSwitch::PrefsKey);
        return button;
    }
    const bool comfort = type == ButtonType::ReducedMotionToggle || type == ButtonType::HapticsToggle;
    const bool toggle = type == ButtonType::MusicToggle || type == ButtonType::SfxToggle || comfort;
    if (!toggle)
    {
        // One look, always shown: no shapes to switch between.
        Shape(scene, T(obj), "Look", type, false);
        return button;
    }
    // The toggles: the "on" look and the crossed-out "off" look, picked by the stored switch.
    button.ButtonShapePrimary = &Shape(scene, T(obj), "On", type, false);
    GameObject& offLook = Shape(scene, T(obj), "Off", type, true);
    offLook.SetActive(false);
    button.ButtonShapeSecondary = &offLook;
    if (comfort)
    {
        // The comfort switches read like the sound switches: the plain look while the comfort
        // is in force, crossed out while it is off. Their stored values may be missing (the
        // device decides), so the look comes from the setting itself.
        if (type == ButtonType::ReducedMotionToggle)
            button.SecondaryWhen = [] { return !GameDef::Get().ReducedMotion; };
        else
            button.SecondaryWhen = []
            {
                engine::Application* app = engine::Application::TryCurrent();
                return app != nullptr && !AccessPrefs::HapticsOn(app->Prefs());
            };
        return button;
    }
    button.prefsKey =
        std::string(type == ButtonType::MusicToggle ? GameAudio::MusicStatusKey : GameAudio::SfxStatusKey);
    return button;
}

std::vector<SettingsRow> SettingsRows()
{
    return {
        {ButtonType::MusicToggle, TextId::SettingsMusic},
        {ButtonType::SfxToggle, TextId::SettingsSfx},
        {ButtonType::HighContrast, TextId::SettingsHighContrast},
        {ButtonType::ReducedMotionToggle, AccessPrefs::ReducedMotionText},
        {ButtonType::HapticsToggle, AccessPrefs::HapticsText},
        {ButtonType::LanguageToggle, TextId::SettingsLanguage},
    };
}

engine::GameObject& BuildSettingsPanel(Scene& scene, Transform* parent, float awayX,
                                       const std::vector<SettingsRow>& rows)
{
    Scene::CreationBatch batch(scene);
    GameObject& panel = scene.CreateGameObject("SettingsPanel", parent);
    panel.SetTag("Settings");
    panel.GetTransform().SetLocalPosition({awayX, 0.0f, 0.0f});

    // A title bar with the close control at its right, then one row a switch: its label on the
    // left, the switch on the right; under them, the keys of keyboard play. The panel grows with
    // its rows, centred on the screen.
    const float rowCount = static_cast<float>(rows.size());
    const float height = SettingsTitleHeight + SettingsRowHeight * rowCount + SettingsHelpHeight + 0.3f;
    const float top = height * 0.5f;
    GameObject& backdrop = Mesh(scene, T(panel), "Backdrop", MeshKind::BevelledBox, {0.0f, 0.0f, 0.6f},
                                {SettingsPanelWidth, height, 0.3f}, PanelColor);
    // The backdrop takes the taps between the switches, so that only a tap outside closes it.
    backdrop.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(1.0f));

    const float left = -SettingsPanelWidth * 0.5f + 0.5f;
    const float right = SettingsPanelWidth * 0.5f - 0.95f;
    engine::TextLabel& title =
        Label(scene, T(panel), "SettingsTitle", std::string(GameTexts::Get(TextId::SettingsTitle)),
              {left, top - SettingsTitleHeight * 0.5f, -0.05f}, 0.62f, LabelColor);
    title.HAlign = engine::TextLabel::HorizontalAlign::Left;
    title.GetGameObject().AddComponent<TableText>(TextId::SettingsTitle);
    ButtonScript& close = BuildButton(scene, T(panel), ButtonType::CloseSettings);
    close.GetTransform().SetLocalPosition({right, top - SettingsTitleHeight * 0.5f, 0.0f});

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const float y = top - SettingsTitleHeight - SettingsRowHeight * (static_cast<float>(i) + 0.5f);
        GameObject& row = scene.CreateGameObject(std::string(ButtonTypeName(rows[i].Type)) + "Row", T(panel));
        row.GetTransform().SetLocalPosition({0.0f, y, 0.0f});
        if (i > 0) // a hairline between rows
            Mesh(scene, T(row), "Rule", MeshKind::Box, {0.0f, SettingsRowHeight * 0.5f, 0.3f},
                 {SettingsPanelWidth - 0.8f, 0.03f, 0.05f}, RuleColor);
        engine::TextLabel& label = Label(scene, T(row), "Label", std::string(GameTexts::Get(rows[i].Text)),
                                         {left, 0.0f, -0.05f}, 0.52f, LabelColor);
        label.HAlign = engine::TextLabel::HorizontalAlign::Left;
        // The captions follow the language switch at once.
        label.GetGameObject().AddComponent<TableText>(rows[i].Text);
        ButtonScript& button = BuildButton(scene, T(row), rows[i].Type);
        button.GetTransform().SetLocalPosition({right, 0.0f, 0.0f});
        button.GetTransform().SetLocalScale(Vector3(SettingsSwitchScale));
    }

    const float helpY = top - SettingsTitleHeight - SettingsRowHeight * rowCount - SettingsHelpHeight * 0.5f;
    GameObject& help = scene.CreateGameObject("KeysHelpRow", T(panel));
    help.GetTransform().SetLocalPosition({0.0f, helpY, 0.0f});
    Mesh(scene, T(help), "Rule", MeshKind::Box, {0.0f, SettingsHelpHeight * 0.5f, 0.3f},
         {SettingsPanelWidth - 0.8f, 0.03f, 0.05f}, RuleColor);
    engine::TextLabel& keys =
        Label(scene, T(help), "KeysHelp", std::string(GameTexts::Get(KeyboardPlay::KeysHelp)),
              {left, 0.0f, -0.05f}, SettingsHelpSize, LabelColor.WithAlpha(0.8f));
    keys.HAlign = engine::TextLabel::HorizontalAlign::Left;
    keys.GetGameObject().AddComponent<TableText>(KeyboardPlay::KeysHelp);
    // At this floor its longest line still ends inside the panel, in either language.
    keys.GetGameObject().AddComponent<ReadableSize>(SettingsHelpSize, SettingsHelpShare);
    return panel;
}

engine::GameObject& BuildSettingsOutside(Scene& scene, Transform* parent)
{
    // Behind the panel and the HUD's buttons, across the whole screen: a tap that lands on
    // nothing else closes the panel. Switched on while the panel is shown.
    // (The navigation finds it, active, when it wakes, and switches it off at start.)
    GameObject& outside = scene.CreateGameObject("SettingsOutside", parent);
    outside.SetTag(std::string(NavigationScript::SettingsOutsideTag));
    outside.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.5f});
    outside.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(200.0f, 200.0f, 0.1f));
    outside.AddComponent<TapCatcher>();
    return outside; // the navigation finds it active, then switches it off until the panel opens
}

engine::GameObject& BuildScrollHelper(Scene& scene, Transform* parent)
{
    GameObject& helper = scene.CreateGameObject("ScrollHelper", parent);
    helper.SetTag("ScrollHelper");
    GameObject& arrows = scene.CreateGameObject("Arrows", T(helper));
    for (int dir = -1; dir <= 1; dir += 2)
    {
        const auto d = static_cast<float>(dir);
        for (int side = -1; side <= 1; side += 2)
        {
            const auto s = static_cast<float>(side);
            Mesh(scene, T(arrows), "Chevron", MeshKind::Box, {0.14f * s, 0.9f * d, 0.0f},
                 {0.36f, 0.09f, 0.05f}, Accent, {0.0f, 0.0f, -35.0f * s * d});
        }
    }
    Mesh(scene, T(helper), "Track", MeshKind::Box, Vector3(0.0f), {0.06f, 1.2f, 0.05f}, ButtonFace);
    // A gentle bob that says "drag up or down".
    scene.GetEngine()
        .Tweens()
        .MoveLocalY(arrows, 0.15f, 0.8f)
        .SetEase(engine::EaseKind::InOutSine)
        .SetLoopPingPong(-1);
    return helper;
}

MoveDisplay& BuildMoveDisplay(Scene& scene, Transform* parent)
{
    Scene::CreationBatch batch(scene);
    GameObject& display = scene.CreateGameObject("MoveDisplay", parent);
    display.SetTag("MoveDisplay");
    Mesh(scene, T(display), "Backdrop", MeshKind::BevelledBox, {0.0f, 0.0f, 0.3f}, {2.2f, 1.1f, 0.3f},
         PanelColor);
    // The counter counts pushes only (a pull is half a move), and its label says so.
    GameObject& moveLabel =
        Label(scene, T(display), "MoveLabel", std::string(GameTexts::Get(TextId::MovesLabel)),
              {0.0f, 0.3f, -0.05f}, MoveLabelSize, LabelColor.WithAlpha(0.75f))
            .GetGameObject();
    moveLabel.AddComponent<TableText>(TextId::MovesLabel);
    moveLabel.AddComponent<ReadableSize>(MoveLabelSize);
    engine::TextLabel& moves =
        Label(scene, T(display), "MoveText", "0", {0.0f, -0.14f, -0.05f}, 0.62f, LabelColor);
    moves.GetGameObject().SetTag("MoveText");

    GameObject& best = scene.CreateGameObject("HighscoreDisplay", T(display));
    best.SetTag("HighscoreDisplay");
    best.GetTransform().SetLocalPosition({0.0f, -1.1f, 0.0f});
    Mesh(scene, T(best), "Backdrop", MeshKind::BevelledBox, {0.0f, 0.0f, 0.3f}, {2.0f, 0.8f, 0.25f}, Accent);
    for (int i = 0; i < 2; ++i) // a star: two crossed squares
        Mesh(scene, T(best), "Star", MeshKind::Box, {-0.6f, 0.0f, -0.05f}, {0.3f, 0.3f, 0.05f}, LabelColor,
             {0.0f, 0.0f, 45.0f * static_cast<float>(i)});
    engine::TextLabel& bestText =
        Label(scene, T(best), "HighscoreText", "9999", {0.2f, 0.0f, -0.05f}, 0.5f, PanelColor);
    bestText.GetGameObject().SetTag("HighscoreText");
    return display.AddComponent<MoveDisplay>();
}

TipPanel& BuildTipPanel(Scene& scene, Transform* parent)
{
    Scene::CreationBatch batch(scene);
    // Tips are read low on the screen, right of the robot, where the camera keeps the board
    // clear of the HUD's bottom corner band on a phone held upright; they then rise away.
    GameObject& anchor =
        Anchor(scene, parent, "TipAnchor", {0.0f, 0.0f}, {TipPlaceX, TipPlaceY}, ScreenAnchor::Space::Canvas);
    GameObject& panelObj = scene.CreateGameObject("TipPanel", T(anchor));
    panelObj.GetTransform().SetLocalScale(Vector3(TipScale));
    const engine::Template item(
        "TipItem",
        [](Scene& s) -> GameObject&
        {
            GameObject& root = s.CreateGameObject("TipItem");
            root.AddComponent<engine::SpriteRenderer>(engine::Vector2(600.0f, 84.0f),
                                                      Color::FromBytes(30, 36, 50).WithAlpha(0.85f));
            engine::TextLabel& text =
                Label(s, T(root), "Tip", "", Vector3(0.0f), 40.0f, Color::FromBytes(255, 250, 235));
            root.AddComponent<TipItem>().m_Tip = &text;
            return root;
        });
    GameObject& templateItem = item.Build(scene);
    templateItem.GetTransform().SetParent(T(panelObj), false);
    templateItem.SetActive(false);
    auto& panel = panelObj.AddComponent<TipPanel>();
    panel.m_TipItem = templateItem.GetComponent<TipItem>();
    panel.TipItemTemplate = item;
    return panel;
}

RobotCtrl& BuildRobot(Scene& scene, Transform* parent)
{
    Scene::CreationBatch batch(scene);
    GameObject& robot = scene.CreateGameObject("Robot", parent);
    auto& rootAnimator = robot.AddComponent<engine::Animator>();
    rootAnimator.AddState("Appear", Appear);
    rootAnimator.Play("Appear");

    GameObject& body = scene.CreateGameObject("RobotBody", T(robot));
    auto& bodyAnimator = body.AddComponent<engine::Animator>();
    bodyAnimator.AddState("Idle", Idle);
    bodyAnimator.AddState("Walk", Walk);
    bodyAnimator.Play("Idle");

    const Color metal = Color::FromBytes(176, 196, 214);
    const Color dark = Color::FromBytes(52, 60, 78);
    Mesh(scene, T(body), "Torso", MeshKind::BevelledBox, {0.0f, 0.55f, 0.0f}, {0.8f, 0.7f, 0.5f}, metal);
    Mesh(scene, T(body), "Head", MeshKind::BevelledBox, {0.0f, 1.25f, 0.0f}, {0.7f, 0.55f, 0.5f}, metal);
    Mesh(scene, T(body), "Visor", MeshKind::Box, {0.0f, 1.27f, -0.26f}, {0.52f, 0.24f, 0.02f}, dark);
    for (int side = -1; side <= 1; side += 2)
    {
        const auto s = static_cast<float>(side);
        Mesh(scene, T(body), "Eye", MeshKind::Sphere, {0.13f * s, 1.28f, -0.28f}, {0.1f, 0.1f, 0.04f},
             Accent);
        GameObject& leg = scene.CreateGameObject(side < 0 ? "LegL" : "LegR", T(body));
        leg.GetTransform().SetLocalPosition({0.2f * s, 0.2f, 0.0f});
        Mesh(scene, T(leg), "Leg", MeshKind::Cylinder, {0.0f, -0.12f, 0.0f}, {0.16f, 0.24f, 0.16f}, dark);
        Mesh(scene, T(body), "Arm", MeshKind::Cylinder, {0.5f * s, 0.6f, 0.0f}, {0.13f, 0.25f, 0.13f}, dark,
             {0.0f, 0.0f, 20.0f * s});
    }
    Mesh(scene, T(body), "Antenna", MeshKind::Cylinder, {0.0f, 1.62f, 0.0f}, {0.04f, 0.12f, 0.04f}, dark);
    Mesh(scene, T(body), "Bulb", MeshKind::Sphere, {0.0f, 1.76f, 0.0f}, Vector3(0.12f), OffColor);

    auto& ctrl = robot.AddComponent<RobotCtrl>();
    ctrl.robotRootCtrl = &rootAnimator;
    ctrl.childCtrl = &bodyAnimator;
    return ctrl;
}

ShellObjects BuildShell(Scene& scene, const ShellOptions& options)
{
    // Every value is set before the components wake, as in an editor.
    Scene::CreationBatch batch(scene);
    ShellObjects shell;

    GameObject& audio = CreateGameAudioObject(scene);
    shell.Audio = audio.GetComponent<GameAudio>();

    GameObject& settingsAnchor = Anchor(scene, nullptr, "SettingsAnchor", {0.5f, 0.5f}, {0.0f, 0.0f});
    const std::vector<SettingsRow> rows = SettingsRows();
    // A phone on its side is about eight units tall: the panel of every row shrinks to fit it.
    settingsAnchor.GetComponent<ScreenAnchor>()->FitUnitsTall =
        SettingsTitleHeight + SettingsRowHeight * static_cast<float>(rows.size()) + SettingsHelpHeight + 0.6f;
    BuildSettingsOutside(scene, T(settingsAnchor));
    shell.Settings = &BuildSettingsPanel(scene, T(settingsAnchor), options.SettingsAwayX, rows);

    // Low at the right edge: the list's board at the centre spans nine tenths of a phone's width
    // and half the screen's height, so the hint sits below it, above the tips.
    GameObject& helperAnchor = Anchor(scene, nullptr, "ScrollHelperAnchor", {1.0f, 0.0f}, {-0.6f, 2.6f});
    shell.ScrollHelper = &BuildScrollHelper(scene, T(helperAnchor));

    GameObject& nav = scene.CreateGameObject("Navigation");
    nav.SetTag(std::string(NavigationScript::Tag));

    GameObject& topLeft = Anchor(scene, T(nav), "TopLeft", {0.0f, 1.0f}, {1.2f, -0.7f});
    shell.Display = &BuildMoveDisplay(scene, T(topLeft));

    GameObject& topRight = Anchor(scene, T(nav), "TopRight", {1.0f, 1.0f}, {-0.7f, -0.6f});
    ButtonScript& levelSelect = BuildButton(scene, T(topRight), ButtonType::LevelSelect);
    (void)levelSelect;
    GameObject& holder = scene.CreateGameObject("ButtonSelect", T(topRight));
    holder.GetTransform().SetLocalPosition({-ButtonSpacing, 0.0f, 0.0f});
    ButtonScript& restart = BuildButton(scene, T(holder), ButtonType::RestartLevel);
    restart.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.2f});
    ButtonScript& settings = BuildButton(scene, T(holder), ButtonType::Settings);
    // The list face: on the far side of the holder, upside down until the holder turns.
    settings.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.2f});
    settings.GetTransform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& rotator = holder.AddComponent<MenuRotator>();
    rotator.TopButton = &restart;
    rotator.BottomButton = &settings;
    shell.Rotator = &rotator;

    // The hint, left of the rotator; only the board in play answers it.
    ButtonScript& hint = BuildButton(scene, T(topRight), ButtonType::Hint);
    hint.GetTransform().SetLocalPosition({-2.0f * ButtonSpacing, 0.0f, 0.0f});

    GameObject& tipCanvas = scene.CreateGameObject("TipCanvas", T(nav));
    tipCanvas.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    shell.Tips = &BuildTipPanel(scene, T(tipCanvas));

    shell.Navigation = &nav.AddComponent<NavigationScript>();
    BuildPlayHud(scene);

    GameObject& robotAnchor = Anchor(scene, nullptr, "RobotAnchor", {0.0f, 0.0f}, {0.9f, 0.3f});
    shell.Robot = &BuildRobot(scene, T(robotAnchor));

    scene.CreateGameObject("ContrastSwitch").AddComponent<Game::ContrastSwitch>();
    scene.CreateGameObject("GameController").AddComponent<GameController>();
    if (options.WithFpsCounter) shell.Fps = &scene.CreateGameObject("FpsCounter").AddComponent<FpsCounter>();
    return shell;
}

} // namespace View::Control
