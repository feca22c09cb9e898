#include "LevelScene.h"

#include "LevelDirector.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameSounds.h"
#include "view/play/LevelStoreHost.h"
#include "view/templates/BoardTemplates.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace app
{

void BuildLevelScene(engine::Engine& engine, std::optional<int> level)
{
    // A busy board starts thousands of tweens at once; the library's default would refuse them.
    View::Tween::Rules::EnsureTweenCapacity(engine.Tweens());
    if (engine::Application* app = engine::Application::TryCurrent())
        View::Control::GameSounds::RegisterResources(app->GetResources());

    engine::Scene& scene = engine.GetScene();
    engine::Scene::CreationBatch batch(scene);

    // The tuning record first: every board component reads it from its creation on.
    engine::GameObject& defObject = scene.CreateGameObject("GameDef");
    View::Templates::ApplyDesignerTuning(defObject.AddComponent<View::Control::GameDef>());

    engine::GameObject& audioObject = scene.CreateGameObject("GameAudio");
    audioObject.SetTag(std::string(View::Control::GameAudio::Tag));
    auto& audio = audioObject.AddComponent<View::Control::GameAudio>();
    audio.SfxClips = View::Control::GameSounds::Effects();
    audio.MusicClips = View::Control::GameSounds::Music();

    scene.CreateGameObject("LevelStore").AddComponent<View::Game::LevelStoreHost>();

    // The orthographic main camera, looking along +z at the board; the board's framing zooms it.
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -30.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.OrthographicSize = 8.0f;
    camera.BackgroundColor = engine::Color::FromBytes(24, 32, 44);

    engine::GameObject& puzzle = View::Templates::BuildPuzzleObject(scene, nullptr, "Puzzle");

    // The caption, on a screen-space canvas near the top of a 720 x 1280 screen.
    engine::GameObject& hud = scene.CreateGameObject("Hud");
    hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& captionObject = scene.CreateGameObject("Caption", &hud.GetTransform());
    captionObject.GetTransform().SetLocalPosition({360.0f, 1140.0f, 0.0f});
    auto& caption =
        captionObject.AddComponent<engine::TextLabel>("", 56.0f, engine::Color::FromBytes(235, 240, 245));

    scene.CreateGameObject("LevelDirector").AddComponent<LevelDirector>(&puzzle, &caption, level);
}

} // namespace app
