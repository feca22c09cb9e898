// The soak's check that the sound switches show the look their switch stands at. A press flips
// the switch at once and the look when the press has pushed the button in, so for a quarter of a
// second the two differ while the game is otherwise at rest: that is the press playing out, not a
// fault. A look that disagrees with its switch once the press is over still is one.

#include "soak/SoakChecks.h"
#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "soak/SoakScene.h"
#include "support/TempFolder.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ButtonType.h"
#include "view/list/ScrollView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{

View::Control::ButtonScript* FindButton(engine::Scene& scene, View::Control::ButtonType type)
{
    for (auto* button : scene.FindObjectsOfType<View::Control::ButtonScript>(true))
        if (button->ButtonType == type) return button;
    return nullptr;
}

TEST(SoakChecks, ASwitchPressedAtRestIsNoFaultButAWrongLookAfterwardsIs)
{
    TestSupport::TempFolder data;
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = data.Path();
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
    // Into the list, the panel open, then each switch pressed with the game at rest.
    const auto script = platform::headless::InputScript::Parse("wait-idle 20\n"
                                                               "tap-object LevelSelect\n"
                                                               "wait-idle\n"
                                                               "tap-object Settings\n"
                                                               "wait-idle\n"
                                                               "tap-object SfxToggle\n"
                                                               "wait-idle\n"
                                                               "wait 0.5\n"
                                                               "tap-object MusicToggle\n"
                                                               "wait-idle\n"
                                                               "wait 0.5\n");
    ASSERT_TRUE(script) << script.Error();
    platform::headless::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& engine) { app::game::BuildGameScene(engine); }, *script))
        << runner.Error();
    engine::Engine& engine = runner.GetRuntime().GetEngine();

    std::map<std::string, std::int64_t> faults; // first frame each was seen in
    int restFramesMidPress = 0;
    std::int64_t frame = 0;
    engine.AddHook(engine::FramePhase::EndOfFrame,
                   [&]
                   {
                       ++frame;
                       const auto* list = View::Control::ScrollView::Find(engine.GetScene());
                       if (frame < 2 || list == nullptr || engine::ScriptProbe::BusyReason() != nullptr)
                           return;
                       for (const auto type :
                            {View::Control::ButtonType::SfxToggle, View::Control::ButtonType::MusicToggle})
                           if (const auto* button = FindButton(engine.GetScene(), type))
                               if (engine.Tweens().IsTweening(button->GetGameObject())) ++restFramesMidPress;
                       for (const std::string& fault :
                            Soak::ModeLookFaults(engine.GetScene(), list->ScrollEnabled()))
                           faults.emplace(fault, frame);
                   });
    runner.Run();

    EXPECT_GT(restFramesMidPress, 0) << "the switches were never pressed with the game at rest";
    for (const auto& [fault, at] : faults)
        ADD_FAILURE() << "frame " << at << ": " << fault;

    // Once the press is over, a look that differs from the switch is reported.
    auto* sfx = FindButton(engine.GetScene(), View::Control::ButtonType::SfxToggle);
    ASSERT_NE(sfx, nullptr);
    ASSERT_FALSE(engine.Tweens().IsTweening(sfx->GetGameObject()));
    const std::vector<std::string> before = Soak::ModeLookFaults(engine.GetScene(), true);
    EXPECT_TRUE(before.empty()) << before.front();
    engine::GameObject* other = sfx->CurrentShape == sfx->ButtonShapePrimary ? sfx->ButtonShapeSecondary.Get()
                                                                             : sfx->ButtonShapePrimary.Get();
    ASSERT_NE(other, nullptr);
    sfx->CurrentShape.Get()->SetActive(false);
    sfx->CurrentShape = other;
    other->SetActive(true);
    const std::vector<std::string> after = Soak::ModeLookFaults(engine.GetScene(), true);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after.front().find("SfxToggle shows its \"on\" look while the sound is off"), std::string::npos)
        << after.front();
    runner.Finish();
}

// Moves the board takes and restarts write the saved copy; a round of refused swipes, browsing
// the list and the settings has nothing to write, and says nothing about saves.
TEST(SoakChecks, ARoundThatChangedNothingNeedsNoSave)
{
    using nlohmann::json;
    const json start = {{"type", "level"}, {"frame", 1}, {"level", 34}, {"mode", "play"}};
    const json list = {{"type", "level"}, {"frame", 221}, {"level", 34}, {"mode", "list"}};
    const json refused = {{"type", "move"}, {"frame", 139}, {"level", 34}, {"accepted", false}};
    const json accepted = {{"type", "move"}, {"frame", 139}, {"level", 34}, {"accepted", true}};
    const json restart = {{"type", "restart"}, {"frame", 300}, {"level", 34}, {"left", 1}};
    const json save = {{"type", "save"}, {"frame", 139}, {"level", 34}, {"ok", true}};
    const json failedSave = {{"type", "save"}, {"frame", 139}, {"level", 34}, {"ok", false}};
    struct Case
    {
        const char* what;
        std::vector<json> events;
        bool fault;
    };
    const std::vector<Case> cases = {
        {"refused swipes and the list", {start, refused, list}, false},
        {"nothing at all", {start}, false},
        {"an accepted move saved", {start, accepted, save}, false},
        {"a restart saved", {start, restart, save}, false},
        {"an accepted move, no save", {start, accepted, list}, true},
        {"a restart, no save", {start, restart}, true},
        {"an accepted move, its save failed", {start, accepted, failedSave}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Soak::SaveFaults(c.events).empty(), c.fault) << c.what;
}

} // namespace
