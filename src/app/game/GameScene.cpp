#include "game/GameScene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/PuzzleTemplate.h"
#include "view/control/GameDef.h"
#include "view/control/GameSounds.h"
#include "view/control/ScrollView.h"
#include "view/control/ShellObjects.h"
#include "view/game/CursorView.h"
#include "view/templates/BoardTemplates.h"
#include "view/tween/TweenRules.h"

namespace app::game
{

namespace
{

using engine::GameObject;
using engine::Scene;

// The services' object. Their manager is created first and loads the configuration tables
// before anything else wakes; it joins this object when the services arrive.
GameObject& SdkManager(Scene& scene)
{
    return scene.CreateGameObject("SdkManager");
}

GameObject& TuningRecord(Scene& scene)
{
    GameObject& obj = scene.CreateGameObject("GameDef");
    View::Templates::ApplyDesignerTuning(obj.AddComponent<View::Control::GameDef>());
    return obj;
}

// Looking along +z at the boards, which lie in the x-y plane at z = 0.
GameObject& MainCamera(Scene& scene)
{
    GameObject& obj = scene.CreateGameObject("Main Camera");
    obj.SetTag(std::string(engine::Camera::MainCameraTag));
    obj.GetTransform().SetLocalPosition({0.0f, 0.0f, -30.0f});
    auto& camera = obj.AddComponent<engine::Camera>();
    camera.OrthographicSize = 8.0f;
    camera.BackgroundColor = engine::Color::FromBytes(24, 32, 44);
    return obj;
}

View::Control::ScrollView& LevelList(Scene& scene, const GameSceneOptions& options)
{
    GameObject& obj = scene.CreateGameObject("LevelList");
    obj.SetTag(std::string(View::Control::ScrollView::Tag));
    auto& list = obj.AddComponent<View::Control::ScrollView>();
    list.PuzzleGamePrefab = std::string(PuzzleTemplatePath);
    list.StartLevel = options.Level;
    return list;
}

} // namespace

void BuildGameScene(engine::Engine& engine, const GameSceneOptions& options)
{
    // A board waving in starts thousands of tweens at once.
    View::Tween::Rules::EnsureTweenCapacity(engine.Tweens());
    if (engine::Application* app = engine::Application::TryCurrent())
        View::Control::GameSounds::RegisterResources(app->GetResources());
    RegisterPuzzleTemplate(engine);

    Scene& scene = engine.GetScene();
    // Every object below is awoken in the order it is created, once all of them exist.
    Scene::CreationBatch batch(scene);

    SdkManager(scene);
    TuningRecord(scene);
    MainCamera(scene);
    LevelList(scene, options);
    View::Control::ShellOptions shell;
    shell.WithFpsCounter = options.WithFpsCounter;
    View::Control::BuildShell(scene, shell);
    // The mouse pointer of desktop builds (one for the scene, not one per board).
    scene.CreateGameObject("Cursor").AddComponent<View::Game::CursorView>();
}

} // namespace app::game
