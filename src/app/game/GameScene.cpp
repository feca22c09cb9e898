#include "game/GameScene.h"

#include <string>

#include "core/format/LevelParser.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/PuzzleTemplate.h"
#include "infra/resources/ResourcesLoader.h"
#include "infra/tables/TableManager.h"
#include "infra/texts/LanguageChoice.h"
#include "infra/texts/LevelTexts.h"
#include "infra/timers/TimeMgr.h"
#include "services/SdkManager.h"
#include "services/ads/ADManager.h"
#include "services/compliance/TapAntiAddiction.h"
#include "services/restart/ResetLevel.h"
#include "view/audio/GameSounds.h"
#include "view/hud/TipPanel.h"
#include "view/list/KeyboardPlay.h"
#include "view/list/ScrollView.h"
#include "view/play/CursorView.h"
#include "view/play/LevelStoreHost.h"
#include "view/templates/BoardTemplates.h"
#include "view/templates/ShellObjects.h"
#include "view/tuning/AccessPrefs.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace app::game
{

namespace
{

using engine::GameObject;
using engine::Scene;

// The services' manager, created first: it loads the configuration tables and installs the
// stand-in SDKs before anything else wakes, and starts ads, analytics and the compliance kit at
// the launch step.
GameObject& Services(Scene& scene)
{
    // A new game scene is a fresh start of the services: the singletons a scene run before this
    // one destroyed (an earlier run in the same process) may be made again.
    SdkManager::IsDestoried = false;
    ADManager::IsDestoried = false;
    TableManager::IsDestoried = false;
    ResourcesLoader::IsDestoried = false;
    TimeMgr::IsDestoried = false;
    // The compliance kit's stop quits as the back key does: the application stops after this
    // frame, and the level store finishes its last write (its entry logged) before that.
    TapAntiAddiction::SetQuitPath(
        []
        {
            engine::Application* app = engine::Application::TryCurrent();
            auto* store = app != nullptr
                              ? app->GetEngine().GetScene().FindObjectOfType<View::Game::LevelStoreHost>(
                                    /*includeInactive=*/true)
                              : nullptr;
            if (store != nullptr)
                store->Settle();
            else
                Core::Game::LevelParser::FinishWrites();
            if (app != nullptr) app->Quit();
        });
    GameObject& obj = scene.CreateGameObject("SdkManager");
    obj.AddComponent<SdkManager>();
    return obj;
}

GameObject& TuningRecord(Scene& scene, const GameSceneOptions& options)
{
    GameObject& obj = scene.CreateGameObject("GameDef");
    auto& def = obj.AddComponent<View::Control::GameDef>();
    View::Templates::ApplyDesignerTuning(def);
    if (engine::Application* app = engine::Application::TryCurrent())
        def.ReducedMotion = View::Control::AccessPrefs::ReducedMotion(
            app->Prefs(), options.SystemReducedMotion, options.ReducedMotion);
    else
        def.ReducedMotion = options.ReducedMotion || options.SystemReducedMotion;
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
    camera.BackgroundColor = engine::Color::FromBytes(14, 19, 28); // the boards' background (GameDef)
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

// The restart button's rationed restarts, on the list object: the list restarts its level and
// the navigation's tip panel says how many free restarts are left.
void Restarts(Scene& scene, View::Control::ScrollView& list)
{
    View::Control::TipPanel* tips = scene.FindObjectOfType<View::Control::TipPanel>(/*includeInactive=*/true);
    if (tips == nullptr)
    {
        engine::Log::Error("The game scene has no tip panel: the restart button does nothing");
        return;
    }
    list.GetGameObject().AddComponent<ResetLevel>().Connect(list, *tips);
}

// The game's language for this scene, and the levels' names and descriptions in each language.
void Language(const GameSceneOptions& options)
{
    engine::Application* app = engine::Application::TryCurrent();
    LanguageChoice::Start(app != nullptr ? &app->Prefs() : nullptr, options.Language, options.DeviceLocale);
    LevelTexts::Clear();
    const std::optional<std::string> table =
        app != nullptr ? app->GetResources().LoadText(LevelTexts::ResourcePath) : std::nullopt;
    if (!table)
    {
        engine::Log::Warning("No level names table (" + std::string(LevelTexts::ResourcePath) +
                             "): the levels show the pack's own names");
        return;
    }
    if (const auto loaded = LevelTexts::Load(*table); !loaded)
        engine::Log::Warning("The level names table " + std::string(LevelTexts::ResourcePath) +
                             " is not used: " + loaded.Error());
}

} // namespace

void BuildGameScene(engine::Engine& engine, const GameSceneOptions& options)
{
    // A board waving in starts thousands of tweens at once.
    View::Tween::Rules::EnsureTweenCapacity(engine.Tweens());
    if (engine::Application* app = engine::Application::TryCurrent())
        View::Control::GameSounds::RegisterResources(app->GetResources());
    RegisterPuzzleTemplate(engine);
    Language(options);

    Scene& scene = engine.GetScene();
    // Every object below is awoken in the order it is created, once all of them exist.
    Scene::CreationBatch batch(scene);

    Services(scene);
    TuningRecord(scene, options);
    MainCamera(scene);
    View::Control::ScrollView& list = LevelList(scene, options);
    View::Control::ShellOptions shell;
    shell.WithFpsCounter = options.WithFpsCounter;
    View::Control::BuildShell(scene, shell);
    Restarts(scene, list);
    // Play by keys: a focus frame on the board, arrows to move it, Shift + arrow to swipe.
    list.GetGameObject().AddComponent<View::Control::KeyboardPlay>();
    // The mouse pointer of desktop builds (one for the scene, not one per board).
    scene.CreateGameObject("Cursor").AddComponent<View::Game::CursorView>();
}

} // namespace app::game
