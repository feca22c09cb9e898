// The shell's buttons and menus through the real pointer path (a press on the screen, the ray
// from the main camera, the first collider hit): the buttons' looks and the stored preferences,
// two quick presses making one action, the mode slides and the rotator's turn, the settings
// panel with its separate freeze, and the HUD placed on screens of several sizes.

#include "ShellScene.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/tween/TweenManager.h"
#include "support/ButtonLooks.h"
#include "view/audio/GameAudio.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ILevelList.h"
#include "view/hud/MenuRotator.h"
#include "view/hud/MoveDisplay.h"
#include "view/hud/NavigationScript.h"
#include "view/hud/ScreenAnchor.h"
#include "view/hud/TipPanel.h"
#include "view/play/ContrastSwitch.h"
#include "view/templates/ShellObjects.h"
#include "view/tuning/AccessPrefs.h"
#include "view/tuning/GameDef.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <string>
#include <vector>

namespace
{

using engine::Physics;
using shell_test::ShellScene;
using TestSupport::EveryButtonShowsALook;
using namespace View::Control;

// A stand-in for the level list: the mode flag, a freeze of its own, and the calls it got.
class FakeLevelList : public engine::Component, public ILevelList
{
public:
    // Flipped by EnableScroll alone; the freeze leaves it as it is, which the settings test relies
    // on.
    bool ListMode = false;
    bool Frozen = false;
    int Restarts = 0;
    // Counts the returns from the list to play, not the openings of the list.
    int Entered = 0;

    // One call serves both directions. Frozen, it does nothing. From play it opens the list and
    // hides the HUD, even if the navigation is still moving; from the list it goes back only once
    // the navigation has come to rest, so a press during the slide is dropped. The scene must hold
    // a NavigationScript, because the result of Find is used unchecked.
    void EnableScroll() override
    {
        if (Frozen) return;
        NavigationScript* nav = NavigationScript::Find(GetScene());
        if (!ListMode)
        {
            ListMode = true;
            nav->Hide();
        }
        else if (!nav->IsTweening())
        {
            ListMode = false;
            ++Entered;
            nav->Show();
        }
    }
    void RestartLevel() override { ++Restarts; }
    void ToggleMusic() override
    {
        // Looked up on each call, so the fake keeps no pointer into the shell; a GameAudio must
        // exist by then.
        GameAudio* audio = GameAudio::Find(GetScene());
        audio->SetMusicEnabled(!audio->MusicEnabled());
    }
    void ToggleSfx() override
    {
        GameAudio* audio = GameAudio::Find(GetScene());
        audio->SetSfxEnabled(!audio->SfxEnabled());
    }
    // A plain flip, not a count: opening the settings panel calls it once and closing it once
    // more, and one call too many would leave the list frozen.
    void ToggleFreeze() override { Frozen = !Frozen; }
    bool IsFrozen() const override { return Frozen; }
};

// Build makes the camera, the fake list and the shell. Tap sends a press through the input queue,
// Settle waits until the resulting movement is over, and the tests then read the fake's counters,
// the colliders or the positions. Most tests settle after Build, because the HUD starts out of
// view and a button there takes no press.
class NavigationTest : public ShellScene
{
protected:
    // The screen is set before anything is created, and the camera and the list exist before
    // BuildShell runs. Nothing has moved when Build returns: the first Frame puts the HUD at its
    // starting place out of view, so home positions must be read before it.
    void Build(int width = 720, int height = 1280, float dpi = engine::Screen::DefaultDpi)
    {
        engine::Screen screen;
        screen.Width = width;
        screen.Height = height;
        screen.Dpi = dpi;
        App->SetScreen(screen);
        engine::Scene::CreationBatch batch(Scene());
        auto& cameraObj = Create("Main Camera");
        cameraObj.SetTag(std::string(engine::Camera::MainCameraTag));
        cameraObj.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        Camera = &cameraObj.AddComponent<engine::Camera>();
        Camera->OrthographicSize = 9.0f;
        auto& list = Create("LevelList");
        list.SetTag("MainView");
        List = &list.AddComponent<FakeLevelList>();
        Shell = BuildShell(Scene());
    }
    // Lets the slides, turns and presses that are under way finish.
    void Settle()
    {
        // One frame goes by first, so that a movement which only begins in that frame is waited
        // for too.
        Frame();
        const auto moving = [&]
        {
            const engine::TweenManager& tweens = Engine->Tweens();
            // Lists what the shell moves: display, rotator, scroll helper, settings panel, list
            // and, below, the buttons. A newly animated object has to be added here or Settle
            // returns too early. Tips are not among them.
            bool any = tweens.IsTweening(Shell.Display->GetGameObject()) ||
                       tweens.IsTweening(Shell.Rotator->GetGameObject()) || Shell.Navigation->IsTweening() ||
                       tweens.IsTweening(*Shell.ScrollHelper) || tweens.IsTweening(*Shell.Settings) ||
                       tweens.IsTweening(List->GetGameObject());
            for (engine::GameObject* button : Scene().FindGameObjectsWithTag("Button"))
                any = any || tweens.IsTweening(*button);
            return any;
        };
        // A failed ASSERT leaves only Settle; the calling test is marked as failed but runs on.
        ASSERT_TRUE(RunUntil([&] { return !moving(); }));
    }

    // For names that are known to exist, since the result is dereferenced at once. Where absence
    // is a possible outcome, as with "SettingsOutside", call Find and check the pointer.
    engine::GameObject& Named(const std::string& name) { return *Scene().Find(name); }
    // Pixels as the main camera sees them, with the depth dropped. An object outside the view
    // still gets a point, which the out-of-sight test uses to tap a button that has slid away.
    engine::Vector2 ScreenOf(const engine::GameObject& obj) const
    {
        const engine::Vector3 p = Camera->WorldToScreenPoint(obj.GetTransform().Position());
        return {p.x, p.y};
    }
    // A finger press and lift on the object's place on the screen.
    void Tap(const engine::GameObject& obj)
    {
        engine::PointerEvent e;
        e.Id = 7;
        // Worked out once, before the press, so the lift comes at the same pixel even if the
        // button moves under the finger in the frame between.
        e.Position = ScreenOf(obj);
        e.Phase = engine::PointerPhase::Down;
        App->GetInput().PushPointer(e);
        Frame();
        e.Phase = engine::PointerPhase::Up;
        App->GetInput().PushPointer(e);
        Frame();
    }
    bool ColliderOn(const std::string& name)
    {
        return Named(name).GetComponent<engine::BoxCollider>()->Enabled();
    }
    static bool Near(engine::Vector3 a, engine::Vector3 b)
    {
        return glm::all(glm::epsilonEqual(a, b, 1e-3f));
    }

    // The member has the same name as its type, so inside the fixture the type is written
    // engine::Camera.
    engine::Camera* Camera = nullptr;
    FakeLevelList* List = nullptr;
    ShellObjects Shell;
};

TEST_F(NavigationTest, AMusicButtonStoredOffStartsOffAndOnePressSwitchesTheMusicOn)
{
    // 1 stands for off and 0 for on. It has to be stored before Build, because the button's first
    // look comes from it.
    App->Prefs().SetInt("music.status", 1);
    Build();
    Settle();
    auto& music = *Named("MusicToggle").GetComponent<ButtonScript>();
    EXPECT_TRUE(music.CurrentShape == music.ButtonShapeSecondary);
    EXPECT_FALSE(music.ButtonShapePrimary->ActiveSelf());
    EXPECT_TRUE(music.ButtonShapeSecondary->ActiveSelf());
    auto& sfx = *Named("SfxToggle").GetComponent<ButtonScript>();
    EXPECT_TRUE(sfx.CurrentShape == sfx.ButtonShapePrimary) << "sounds on: the first run stored 0";

    // A button takes presses only where the player sees it: the panel comes into view first.
    Shell.Navigation->ToggleSettings();
    Settle();
    music.Press();
    EXPECT_TRUE(Shell.Audio->MusicEnabled());
    EXPECT_EQ(App->Prefs().GetInt("music.status"), 0);
    // The music is on as soon as Press returns, but the look is checked only after the button's
    // own movement has ended.
    ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(music.GetGameObject()); }));
    EXPECT_TRUE(music.CurrentShape == music.ButtonShapePrimary);
    EXPECT_TRUE(music.ButtonShapePrimary->ActiveSelf());
    EXPECT_FALSE(music.ButtonShapeSecondary->ActiveSelf());
}

TEST_F(NavigationTest, TwoQuickPressesMakeOneAction)
{
    Build();
    Settle();
    engine::GameObject& restart = Named("RestartLevel");
    // Read after Settle, when the button has reached its place; earlier it would be a point on the
    // way in.
    const engine::Vector3 rest = restart.GetTransform().LocalPosition();
    Tap(restart);
    // At 0.2 s the first press still moves the button, so the second tap adds nothing and Restarts
    // stays at 1. Once that tween is over, a further tap counts and makes it 2.
    Run(0.2);
    Tap(restart); // still moving in
    EXPECT_EQ(List->Restarts, 1);
    ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(restart); }));
    EXPECT_TRUE(Near(restart.GetTransform().LocalPosition(), rest)) << "back where it was";
    Tap(restart);
    EXPECT_EQ(List->Restarts, 2);
}

// A one-look button keeps its look through presses; only the toggles switch theirs.
TEST_F(NavigationTest, APressSwitchesTheLookOfTheTogglesAlone)
{
    Build();
    Settle();
    // The music toggle sits on the settings panel and takes no press until the panel is in view.
    Shell.Navigation->ToggleSettings();
    Settle();
    for (const char* name : {"LevelSelect", "RestartLevel", "Hint", "MusicToggle", "Settings", "LevelSelect"})
    {
        SCOPED_TRACE(name);
        auto& button = *Named(name).GetComponent<ButtonScript>();
        // The button itself decides what is expected: with a second shape its look must change,
        // without one CurrentShape stays null.
        const bool toggle = button.ButtonShapeSecondary.Get() != nullptr;
        engine::GameObject* before = button.CurrentShape.Get();
        button.Press();
        ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(button.GetGameObject()); }));
        // A press may set off more than the button's own tween, such as a slide of the panel, so
        // the whole shell comes to rest before the next name.
        Settle();
        EXPECT_TRUE(EveryButtonShowsALook(Scene()));
        if (toggle)
            EXPECT_NE(button.CurrentShape.Get(), before);
        else
            EXPECT_TRUE(button.CurrentShape.Get() == nullptr) << "no shapes to switch between";
    }
}

// Every switch of the settings panel reads the same way: its plain look while what it names is
// on, the crossed-out look ("Off") while it is off, through two presses each.
TEST_F(NavigationTest, EverySwitchIsCrossedOutExactlyWhileItIsOff)
{
    // The tuning record the reduced-motion switch sets, as the game scene has one.
    Create("GameDef").AddComponent<GameDef>();
    Build();
    Settle();
    Shell.Navigation->ToggleSettings();
    Settle();
    struct Case
    {
        // On asks the place where the setting is kept (audio, preferences or tuning record), not
        // the button, so the look is compared with the real state.
        const char* Name;
        std::function<bool()> On;
    };
    const std::vector<Case> cases = {
        {"MusicToggle", [&] { return Shell.Audio->MusicEnabled(); }},
        {"SfxToggle", [&] { return Shell.Audio->SfxEnabled(); }},
        {"HighContrast",
         [&] { return App->Prefs().GetInt(std::string(View::Game::ContrastSwitch::PrefsKey)) == 1; }},
        {"ReducedMotionToggle", [] { return GameDef::Get().ReducedMotion; }},
        {"HapticsToggle", [&] { return AccessPrefs::HapticsOn(App->Prefs()); }},
    };
    // Three checks around two presses: the look as found, after one press, and after the second,
    // where the loop breaks before pressing again. Both states are seen whichever one a switch
    // starts in, and it ends as it began.
    for (const Case& c : cases)
        for (int press = 0; press < 3; ++press)
        {
            SCOPED_TRACE(std::string(c.Name) + " after " + std::to_string(press) + " presses");
            auto& button = *Named(c.Name).GetComponent<ButtonScript>();
            ASSERT_TRUE(button.CurrentShape.Get() != nullptr);
            EXPECT_EQ(button.CurrentShape->Name() == "Off", !c.On());
            if (press == 2) break;
            button.Press();
            ASSERT_TRUE(RunUntil([&] { return !Engine->Tweens().IsTweening(button.GetGameObject()); }));
            Settle();
        }
}

// Where the player sees no button, a tap there does nothing: a button with nothing drawn, one
// turned away from the camera, one slid out of view.
TEST_F(NavigationTest, AButtonOutOfSightTakesNoTap)
{
    struct Case
    {
        const char* Name;
        std::function<void(engine::GameObject&)> Apply;
    };
    const Case cases[] = {
        {"hidden",
         [](engine::GameObject& b)
         {
             // Only the children are switched off; the button and its collider stay active, so a
             // tap still hits it.
             for (engine::Transform* child : b.GetTransform().Children())
                 child->GetGameObject().SetActive(false);
         }},
        {"turned away",
         [](engine::GameObject& b) {
             b.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
         }},
        {"slid away",
         [](engine::GameObject& b) {
             b.GetTransform().SetLocalPosition(b.GetTransform().LocalPosition() + engine::Vector3(0, 12, 0));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        Build();
        Settle();
        engine::GameObject& button = Named("LevelSelect");
        c.Apply(button);
        // Shows that the ray does hit this button. Without it the checks below would also pass if
        // the tap simply missed. A miss becomes an empty hit through value_or, which fails the
        // comparison instead of reading an empty optional.
        ASSERT_EQ(Physics::Raycast(Scene(), Camera->ScreenPointToRay({ScreenOf(button), 0.0f}), 100.0f)
                      .value_or(engine::RaycastHit{})
                      .Collider,
                  button.GetComponent<engine::BoxCollider>())
            << "the tap reaches its collider";
        EXPECT_FALSE(button.GetComponent<ButtonScript>()->TakesPresses());
        Tap(button);
        EXPECT_FALSE(List->ListMode);
        EXPECT_FALSE(Engine->Tweens().IsTweening(button)) << "not even pushed in";
    }
}

TEST_F(NavigationTest, LevelSelectSlidesTheHudOutAndTurnsTheRotatorToItsListFaceAndBack)
{
    Build();
    engine::Transform& display = Shell.Display->GetTransform();
    // Both homes are read before the first Frame, which already puts the display 4 to the left and
    // 1.5 up.
    const engine::Vector3 displayHome = display.LocalPosition();
    const engine::Vector3 helperHome = Shell.ScrollHelper->GetTransform().LocalPosition();
    Frame();
    EXPECT_TRUE(Near(display.LocalPosition(), displayHome + engine::Vector3(-4.0f, 1.5f, 0.0f)))
        << "starts out of view and slides in";
    Settle();
    EXPECT_TRUE(Near(display.LocalPosition(), displayHome));
    // The helper goes the opposite way to the display: 5 to the right of its home during play, and
    // at home while the list is open.
    EXPECT_TRUE(
        Near(Shell.ScrollHelper->GetTransform().LocalPosition(), helperHome + engine::Vector3(5, 0, 0)));
    EXPECT_TRUE(ColliderOn("RestartLevel"));
    EXPECT_FALSE(ColliderOn("Settings")) << "the list face takes no presses";

    Tap(Named("LevelSelect"));
    EXPECT_TRUE(List->ListMode);
    EXPECT_FALSE(ColliderOn("RestartLevel")) << "switched off at once";
    EXPECT_TRUE(Shell.Navigation->IsTweening());
    const engine::Quaternion before = Shell.Rotator->GetTransform().LocalRotation();
    Run(0.15);
    // At 0.15 s the delay of 0.2 s is not over, so the rotation must be exactly the one copied
    // before, with no tolerance.
    EXPECT_EQ(Shell.Rotator->GetTransform().LocalRotation(), before) << "the turn waits 0.2 s";
    ASSERT_TRUE(RunUntil([&] { return !Shell.Navigation->IsTweening(); }));
    EXPECT_TRUE(ColliderOn("Settings"));
    // 180 is the list face and 0 the play face; the colliders of the two faces change over with
    // it.
    EXPECT_EQ(Shell.Rotator->CurrentRotation(), 180.0f);
    Settle();
    EXPECT_TRUE(Near(display.LocalPosition(), displayHome + engine::Vector3(-4.0f, 1.5f, 0.0f)));
    EXPECT_TRUE(Near(Shell.ScrollHelper->GetTransform().LocalPosition(), helperHome));

    // The settings button now faces the camera where the restart button was.
    EXPECT_LT(glm::distance(ScreenOf(Named("Settings")), ScreenOf(Named("RestartLevel"))), 1.0f + 1e-3f);

    // Works only because the navigation has come to rest: the fake list drops a return asked for
    // during the slide.
    Tap(Named("LevelSelect"));
    EXPECT_FALSE(List->ListMode);
    EXPECT_EQ(List->Entered, 1);
    ASSERT_TRUE(RunUntil([&] { return !Shell.Navigation->IsTweening(); }));
    Settle();
    EXPECT_TRUE(ColliderOn("RestartLevel"));
    EXPECT_FALSE(ColliderOn("Settings"));
    EXPECT_EQ(Shell.Rotator->CurrentRotation(), 0.0f);
    EXPECT_TRUE(Near(display.LocalPosition(), displayHome));
    // Two half turns leave w at 1 or -1, depending on which way the second one went, hence the abs
    // below.
    const engine::Quaternion turned = Shell.Rotator->GetTransform().LocalRotation();
    EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-3f) << "a full cycle is two half turns";
}

TEST_F(NavigationTest, SettingsFreezeTheListWhileOpenAndLeaveItsModeAlone)
{
    Build();
    Settle();
    Tap(Named("LevelSelect"));
    Settle();
    ASSERT_TRUE(List->ListMode);
    engine::Transform& list = List->GetTransform();
    engine::Transform& panel = Shell.Settings->GetTransform();
    // The panel's resting place out of view, kept so that closing can be checked against it
    // without a fixed number.
    const float panelAway = panel.LocalPosition().x;

    Tap(Named("Settings"));
    // SettingsShown and the freeze change with the tap itself, before the slide has run.
    EXPECT_TRUE(Shell.Navigation->SettingsShown());
    EXPECT_TRUE(List->Frozen);
    Run(0.2);
    // Called directly, not by a tap, so it is the navigation that refuses and not the button. Had
    // it been taken, the panel would turn back and the freeze would be lifted.
    Shell.Navigation->ToggleSettings(); // during the slide: ignored
    EXPECT_TRUE(Shell.Navigation->SettingsShown());
    Settle();
    // The list moves 40 to the left while the panel comes to x = 0; closing brings the list back
    // to 0.
    EXPECT_NEAR(list.LocalPosition().x, -40.0f, 1e-4f);
    EXPECT_NEAR(panel.LocalPosition().x, 0.0f, 1e-4f);

    Tap(Named("LevelSelect")); // the list refuses while frozen
    EXPECT_TRUE(List->ListMode);

    Tap(Named("MusicToggle"));
    EXPECT_FALSE(Shell.Audio->MusicEnabled()) << "the panel's buttons work once it is in view";
    Settle();
    Tap(Named("SfxToggle"));
    EXPECT_FALSE(Shell.Audio->SfxEnabled());
    Settle();

    Tap(Named("Settings"));
    EXPECT_FALSE(List->Frozen);
    Settle();
    EXPECT_NEAR(list.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(panel.LocalPosition().x, panelAway, 1e-4f);
    EXPECT_TRUE(List->ListMode) << "still in the list";
    // The same tap that was refused above now leaves the list, because the freeze is gone and the
    // navigation is at rest.
    Tap(Named("LevelSelect"));
    EXPECT_FALSE(List->ListMode);
}

TEST_F(NavigationTest, TipsGoThroughTheNavigation)
{
    Build();
    Frame();
    Shell.Navigation->ShowTip("请先完成前置关卡！");
    // An ASSERT, because the next line indexes the entry. The text is not ASCII and must come out
    // of the log unchanged.
    ASSERT_EQ(Events("tip").size(), 1u);
    EXPECT_EQ(Events("tip")[0]["text"], "请先完成前置关卡！");
    EXPECT_EQ(Shell.Tips->ItemCount(), 1u);
}

// Every button and the move display lie inside the screen's safe area, on a small phone, a large
// one and a desktop window, and the HUD keeps its size on screen when the camera zooms.
TEST_F(NavigationTest, TheHudFitsEveryScreen)
{
    struct Size
    {
        int W, H;
    };
    for (const Size s : {Size{390, 844}, Size{720, 1280}, Size{1280, 720}, Size{320, 480}})
    {
        SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H));
        Restart();
        Build(s.W, s.H);
        Settle();
        // A copy of the screen given to Build, needed to ask ScreenAnchor for the margin and the
        // size of a HUD unit in pixels.
        engine::Screen screen;
        screen.Width = s.W;
        screen.Height = s.H;
        const float margin = ScreenAnchor::SafeMargin(screen);
        const float unit = ScreenAnchor::PixelsPerUnit(screen);
        for (const char* name : {"LevelSelect", "RestartLevel", "MoveText", "MoveDisplay"})
        {
            SCOPED_TRACE(name);
            const engine::Vector2 p = ScreenOf(Named(name));
            // Each object is taken as one unit wide and high around its centre. Half a unit on
            // either side must keep clear of the margin, with a pixel of slack: on the 390-wide
            // screen, from margin - 1 to 391 - margin.
            EXPECT_GE(p.x - 0.5f * unit, margin - 1.0f);
            EXPECT_LE(p.x + 0.5f * unit, static_cast<float>(s.W) - margin + 1.0f);
            EXPECT_GE(p.y - 0.5f * unit, margin - 1.0f);
            EXPECT_LE(p.y + 0.5f * unit, static_cast<float>(s.H) - margin + 1.0f);
        }
        // Buttons do not overlap.
        EXPECT_GT(glm::distance(ScreenOf(Named("LevelSelect")), ScreenOf(Named("RestartLevel"))), unit);

        const engine::Vector2 before = ScreenOf(Named("LevelSelect"));
        // From 9 to 20 the view shows more than twice as much, and a HUD left alone would shrink
        // to 0.45 of its size. The Frame lets it follow; the button may shift by less than half a
        // pixel.
        Camera->OrthographicSize = 20.0f;
        Frame();
        EXPECT_LT(glm::distance(ScreenOf(Named("LevelSelect")), before), 0.5f) << "the zoom leaves the HUD";
    }
}

} // namespace

// Opens the panel twice and closes it once in each way. The list has to be open first, as the
// settings button is on the rotator's list face. Each close must also lift the freeze, or the next
// opening would undo it instead of setting it.
TEST_F(NavigationTest, TheSettingsPanelClosesFromItsCloseControlAndFromATapOutsideIt)
{
    Build();
    Settle();
    Tap(Named("LevelSelect"));
    Settle();
    const auto open = [&]
    {
        Tap(Named("Settings"));
        Settle();
        // Leaves only the lambda on failure, so the test goes on from there.
        ASSERT_TRUE(Shell.Navigation->SettingsShown());
    };
    open();
    Tap(Named("CloseSettings"));
    EXPECT_FALSE(Shell.Navigation->SettingsShown());
    EXPECT_FALSE(List->Frozen);
    Settle();

    open();
    // Kept beyond the closing of the panel, to check at the end that this same object has gone
    // inactive.
    engine::GameObject* outside = Scene().Find("SettingsOutside");
    ASSERT_NE(outside, nullptr) << "the catcher is on while the panel is shown";
    // A tap on the panel between its switches keeps it open; one below it closes it.
    Tap(Named("SettingsTitle"));
    EXPECT_TRUE(Shell.Navigation->SettingsShown());
    engine::PointerEvent e;
    e.Id = 3;
    // The middle of the default 720-pixel width, 60 pixels from the edge and clear of the panel.
    // No object stands there to aim at, so the event is built by hand rather than through Tap.
    e.Position = {360.0f, 60.0f};
    e.Phase = engine::PointerPhase::Down;
    App->GetInput().PushPointer(e);
    Frame();
    e.Phase = engine::PointerPhase::Up;
    App->GetInput().PushPointer(e);
    Frame();
    EXPECT_FALSE(Shell.Navigation->SettingsShown());
    Settle();
    // Closed, the catcher takes no tap: the list's own taps reach the list again.
    EXPECT_FALSE(outside->ActiveInHierarchy());
    EXPECT_TRUE(List->ListMode);
}

TEST_F(NavigationTest, PressesTheListAnswersSilentlyPlayTheMenuSound)
{
    Build();
    Settle();
    // Converted to int so that the difference taken below is signed.
    const auto menuSounds = [&] { return static_cast<int>(Voices("MenuSelect").size()); };
    // (name, whether the press sounds): the list answers the level-select and restart buttons
    // with sounds of its own.
    const std::vector<std::pair<std::string, bool>> presses = {
        {"Hint", true},        {"RestartLevel", false}, {"LevelSelect", false}, {"Settings", true},
        {"MusicToggle", true}, {"HighContrast", true},  {"CloseSettings", true}};
    for (const auto& [name, sounds] : presses)
    {
        // Counted afresh for each press, and compared right after the tap, before Settle gives the
        // sound time to end.
        const int before = menuSounds();
        Tap(Named(name));
        EXPECT_EQ(menuSounds() - before, sounds ? 1 : 0) << name;
        Settle();
    }
}

TEST_F(NavigationTest, EveryButtonIsAtLeast44PointsDrawnAnd48ToPressOnAPhone)
{
    // 390 x 844 CSS pixels at pixel ratio 3, upright and turned.
    for (const auto& [w, h] : {std::pair{1170, 2532}, std::pair{2532, 1170}})
    {
        End();
        Begin();
        // 390 x 3 = 1170 and 844 x 3 = 2532. The density of 480 goes with the ratio of 3, and both
        // orientations use it.
        Build(w, h, 480.0f);
        Settle();
        const float cssPerPixel = 1.0f / 3.0f;
        for (const char* name : {"LevelSelect", "RestartLevel", "Hint"})
        {
            engine::GameObject& button = Named(name);
            const auto* collider = button.GetComponent<engine::BoxCollider>();
            // The two ends of the collider, half its width on either side, go from the button's
            // own space to the world and then to pixels. This way any scaling by the HUD is part
            // of the measured width.
            const engine::Vector3 a = Camera->WorldToScreenPoint(
                button.GetTransform().TransformPoint({-collider->Size.x / 2, 0, 0}));
            const engine::Vector3 b = Camera->WorldToScreenPoint(
                button.GetTransform().TransformPoint({collider->Size.x / 2, 0, 0}));
            // The abs makes the order of the two ends irrelevant. 144 pixels make 48 points, the
            // least that passes.
            const float hit = std::abs(b.x - a.x) * cssPerPixel;
            EXPECT_GE(hit, 48.0f) << name << " at " << w << "x" << h;
            // The drawn button is the hit area scaled by the ratio of the two constants. At a hit
            // width of exactly 48 the ratio must be at least 44 / 48, about 0.917; a wider hit
            // area allows a smaller one.
            EXPECT_GE(hit * ButtonDrawnSize / ButtonHitSize, 44.0f) << name << " at " << w << "x" << h;
        }
    }
}
