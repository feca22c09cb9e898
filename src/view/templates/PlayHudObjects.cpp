#include "view/templates/PlayHudObjects.h"

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hud/ButtonsVeil.h"
#include "view/hud/HudTexts.h"
#include "view/hud/LevelCaption.h"
#include "view/hud/ReadableSize.h"
#include "view/hud/ScreenAnchor.h"
#include "view/hud/TableText.h"
#include "view/hud/WinMoment.h"
#include "view/templates/ShellObjects.h"

namespace View::Control
{

namespace
{

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector3;

const Color TitleColor = Color::FromBytes(250, 248, 240);
const Color GoalColor = Color::FromBytes(196, 206, 222);
const Color Accent = Color::FromBytes(245, 184, 72);
const Color CardColor = Color::FromBytes(40, 50, 70);

GameObject& AnchorAt(Scene& scene, const char* name, engine::Vector2 anchor, engine::Vector2 offset)
{
    GameObject& obj = scene.CreateGameObject(name);
    auto& a = obj.AddComponent<ScreenAnchor>();
    a.Anchor = anchor;
    a.Offset = offset;
    return obj;
}

engine::TextLabel& Label(Scene& scene, GameObject& parent, const char* name, std::string text, Vector3 pos,
                         float size, Color color)
{
    GameObject& obj = scene.CreateGameObject(name, &parent.GetTransform());
    obj.GetTransform().SetLocalPosition(pos);
    return obj.AddComponent<engine::TextLabel>(std::move(text), size, color);
}

} // namespace

PlayHudObjects BuildPlayHud(Scene& scene)
{
    Scene::CreationBatch batch(scene);
    PlayHudObjects hud;

    GameObject& captionAnchor =
        AnchorAt(scene, "LevelCaptionAnchor", {0.5f, 1.0f}, {0.0f, -LevelCaption::TallTop});
    auto* anchor = captionAnchor.GetComponent<ScreenAnchor>();
    anchor->WideAnchor = engine::Vector2{0.5f, 1.0f};
    anchor->WideOffset = {0.0f, -LevelCaption::WideTop};
    GameObject& caption = scene.CreateGameObject("LevelCaption", &captionAnchor.GetTransform());
    caption.SetTag(std::string(LevelCaption::Tag));
    Label(scene, caption, "LevelTitle", "", Vector3(0.0f), LevelCaption::TitleSize, TitleColor).VAlign =
        engine::TextLabel::VerticalAlign::Top;
    Label(scene, caption, "LevelGoal", "", {0.0f, -(LevelCaption::TitleSize + LevelCaption::GoalGap), 0.0f},
          LevelCaption::GoalSize, GoalColor)
        .VAlign = engine::TextLabel::VerticalAlign::Top;
    hud.Caption = &caption.AddComponent<LevelCaption>();

    // The win card: in front of the boards, at the centre of the screen.
    GameObject& winAnchor = AnchorAt(scene, "WinMomentAnchor", {0.5f, 0.5f}, {0.0f, 0.0f});
    GameObject& win = scene.CreateGameObject("WinMoment", &winAnchor.GetTransform());
    win.SetTag(std::string(WinMoment::Tag));
    GameObject& card = scene.CreateGameObject("Card", &win.GetTransform());
    GameObject& backdrop = scene.CreateGameObject("Backdrop", &card.GetTransform());
    backdrop.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    backdrop.GetTransform().SetLocalScale({7.0f, 3.9f, 0.3f});
    backdrop.AddComponent<engine::MeshRenderer>(engine::MeshKind::BevelledBox)
        .GetMaterial()
        ->SetColor(CardColor.WithAlpha(0.94f));
    Label(scene, card, "WinTitle", "", {0.0f, 1.2f, -0.05f}, 0.72f, TitleColor);
    Label(scene, card, "WinStars", "", {0.0f, 0.3f, -0.05f}, 0.9f, Accent);
    Label(scene, card, "WinFigures", "", {0.0f, -0.65f, -0.05f}, 0.42f, TitleColor);
    Label(scene, card, "WinNote", "", {0.0f, -1.3f, -0.05f}, 0.4f, Accent);
    hud.Win = &win.AddComponent<WinMoment>();

    // The list's hints: how to open the level at the centre, and how to leave the list, under
    // the level-select button. The first sits in the top left corner, at the buttons' height,
    // where the move counter is in play: the boards above and below the centred one reach the
    // screen's edges, but the camera keeps the centred board clear of the corner, and the tips
    // rise from the bottom no higher than the screen's middle.
    GameObject& hints = scene.CreateGameObject("ListHints");
    hints.SetTag("ListHints");
    GameObject& below = AnchorAt(scene, "TapToOpenAnchor", {0.0f, 1.0f}, {1.5f, -0.6f});
    below.GetTransform().SetParent(&hints.GetTransform(), false);
    // On a pill of its own, so that it reads on whatever lies behind it.
    GameObject& pill = scene.CreateGameObject("Pill", &below.GetTransform());
    pill.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    pill.GetTransform().SetLocalScale({2.8f, 0.8f, 0.2f});
    pill.AddComponent<engine::MeshRenderer>(engine::MeshKind::BevelledBox).GetMaterial()->SetColor(CardColor);
    Label(scene, below, "TapToOpen", std::string(GameTexts::Get(TextId::TapToOpen)), {0.0f, 0.0f, -0.05f},
          0.45f, TitleColor)
        .GetGameObject()
        .AddComponent<TableText>(TextId::TapToOpen);
    GameObject& back = AnchorAt(scene, "BackToPlayAnchor", {1.0f, 1.0f}, {-0.6f, -1.45f});
    back.GetTransform().SetParent(&hints.GetTransform(), false);
    GameObject& backLabel = Label(scene, back, "BackToPlay", std::string(GameTexts::Get(TextId::BackToPlay)),
                                  Vector3(0.0f), BackToPlaySize, GoalColor)
                                .GetGameObject();
    backLabel.AddComponent<TableText>(TextId::BackToPlay);
    backLabel.AddComponent<ReadableSize>(BackToPlaySize);
    // Behind the buttons at the top right: the boards above the centre fade out under it.
    GameObject& veil = AnchorAt(scene, "ButtonsVeilAnchor", {1.0f, 1.0f}, {0.0f, 0.0f});
    veil.GetTransform().SetParent(&hints.GetTransform(), false);
    ButtonsVeil::Build(scene, veil.GetTransform());
    // The holder stays active (found by its tag); its hints are shown in list mode only.
    below.SetActive(false);
    back.SetActive(false);
    veil.SetActive(false);
    hud.ListHints = &hints;
    return hud;
}

} // namespace View::Control
