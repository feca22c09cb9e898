#include "DemoScene.h"

#include "DemoController.h"
#include "engine/Engine.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace demo
{

namespace
{

struct BoxLook
{
    engine::Vector3 Position;
    engine::MeshKind Mesh;
    engine::Color Tint;
};

} // namespace

void BuildDemoScene(engine::Engine& engine)
{
    engine::Scene& scene = engine.GetScene();
    engine::TweenManager& tweens = engine.Tweens();

    // Camera: orthographic, ten units in front of the scene, looking along +z.
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.OrthographicSize = 6.0f;
    camera.BackgroundColor = engine::Color::FromBytes(28, 36, 52);

    // A plus of five boxes on a board tilted like the game's (24, 12, 0 degrees).
    engine::GameObject& board = scene.CreateGameObject("DemoBoard");
    board.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    board.GetTransform().SetLocalEulerAngles({24.0f, 12.0f, 0.0f});
    board.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f), engine::Vector3(5.0f, 5.0f, 0.0f));

    const BoxLook boxes[] = {
        {{0.0f, 0.0f, 0.0f}, engine::MeshKind::BevelledBox, engine::Color::FromBytes(240, 180, 70)},
        {{-1.6f, 0.0f, 0.0f}, engine::MeshKind::BevelledBox, engine::Color::FromBytes(90, 170, 230)},
        {{1.6f, 0.0f, 0.0f}, engine::MeshKind::BevelledBox, engine::Color::FromBytes(90, 170, 230)},
        {{0.0f, 1.6f, 0.0f}, engine::MeshKind::Box, engine::Color::FromBytes(120, 210, 150)},
        {{0.0f, -1.6f, 0.0f}, engine::MeshKind::Box, engine::Color::FromBytes(230, 110, 120)},
    };
    int index = 0;
    for (const BoxLook& look : boxes)
    {
        engine::GameObject& box =
            scene.CreateGameObject("Box " + std::to_string(index), &board.GetTransform());
        box.GetTransform().SetLocalPosition(look.Position);
        box.GetTransform().SetLocalScale(engine::Vector3(0.9f));
        auto& renderer = box.AddComponent<engine::MeshRenderer>(look.Mesh);
        renderer.GetMaterial()->SetColor(look.Tint);
        renderer.GetMaterial()->SetColor(engine::Material::EmissionColor, look.Tint * 0.08f);

        // Each box turns about its own vertical axis and bobs towards the camera, a little out
        // of step with its neighbours.
        tweens.RotateAround(box, engine::Vectors::Up, 360.0f, 4.0f)
            .SetEase(engine::EaseKind::InOutSine)
            .SetDelay(0.15f * static_cast<float>(index))
            .SetLoopRestart();
        tweens.MoveLocalZ(box, -0.4f, 1.2f)
            .SetEase(engine::EaseKind::InOutSine)
            .SetDelay(0.2f * static_cast<float>(index))
            .SetLoopPingPong();
        ++index;
    }

    // The caption above the board, in the world like the game's level captions.
    engine::GameObject& caption = scene.CreateGameObject("Caption");
    caption.GetTransform().SetLocalPosition({0.0f, 3.9f, 0.0f});
    caption.AddComponent<engine::Canvas>(engine::Canvas::Mode::WorldSpace);
    engine::GameObject& captionText = scene.CreateGameObject("Text", &caption.GetTransform());
    captionText.AddComponent<engine::TextLabel>("第 1 关", 1.0f, engine::Color::White());

    // The answer label, on a screen-space canvas at the bottom centre of a 720 x 1280 screen.
    engine::GameObject& hud = scene.CreateGameObject("Hud");
    hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& labelObject = scene.CreateGameObject("GestureLabel", &hud.GetTransform());
    labelObject.GetTransform().SetLocalPosition({360.0f, 140.0f, 0.0f});
    auto& label = labelObject.AddComponent<engine::TextLabel>("Swipe or tap", 44.0f,
                                                              engine::Color::FromBytes(235, 235, 245));

    engine::GameObject& controller = scene.CreateGameObject("DemoController");
    controller.AddComponent<DemoController>(&label, &board);
}

} // namespace demo
