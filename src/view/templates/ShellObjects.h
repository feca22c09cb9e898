#pragma once

#include "engine/math/Color.h"
#include "infra/texts/GameTexts.h"
#include "view/hud/ButtonType.h"
#include "view/hud/ReadableSize.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace View::Control
{

class ButtonScript;
class FpsCounter;
class GameAudio;
class MenuRotator;
class MoveDisplay;
class NavigationScript;
class RobotCtrl;
class TipPanel;

// The shell's scene objects as a designer sets them up, each builder reading like the object's
// hierarchy in an editor. Everything on screen hangs below a ScreenAnchor, so it is placed from
// the screen's size and safe margins.
//
//   Navigation          NavigationScript, tag "Navigation"
//     TopLeft             anchor
//       MoveDisplay         MoveDisplay, tag "MoveDisplay"
//         MoveLabel           label "推动" above the count
//         MoveText            label, tag "MoveText"
//         HighscoreDisplay    tag "HighscoreDisplay"; below it HighscoreText, tag "HighscoreText"
//     TopRight            anchor
//       LevelSelect         button (shown in both modes)
//       ButtonSelect        MenuRotator: RestartLevel on the play face, Settings on the list face
//       Hint                button: the next swipe on the board in play
//     TipCanvas           screen-space canvas
//       TipAnchor           anchor low on the screen, right of the robot
//         TipPanel            TipPanel; TipItem the template item
//   ScrollHelper        tag "ScrollHelper", the list-mode hint low at the right edge (below an
//                       anchor)
//   SettingsOutside     tag "SettingsOutside", a screen-wide catcher behind the panel, on while the
//                       panel is shown: a tap outside the panel closes it
//   SettingsPanel       tag "Settings", the settings panel, kept active and slid off-screen to the
//                       right (below a centre anchor): a title with CloseSettings, then one row a
//                       switch, its label on the left (MusicToggle 音乐, SfxToggle 音效,
//                       HighContrast 高对比度)
//   GameAudio           tag "GameAudio"
//   Robot               RobotCtrl; the figure below a bottom-left anchor
//   ContrastSwitch      the high-contrast board colours, answering the HighContrast switch
//   GameController      the back key
//   FpsCounter          (when asked for)
//   LevelCaption, WinMoment, ListHints   the play screen's caption, the win card and the
//                       list's hints (PlayHudObjects)
//
// Buttons are named after their ButtonType and tagged "Button"; the music and sound toggles
// keep their look in "music.status" and "sfx.status" (their secondary shape is the "off" look),
// the high-contrast switch in "contrast.high" (1 on; its secondary shape is the "on" look).
//
// Buttons are ButtonDrawnSize HUD units across with a hit area of ButtonHitSize, ButtonSpacing
// apart in the top row: on a phone held upright (a HUD unit is a tenth of the width, 39 CSS
// pixels at 390) that is 47 pixels drawn and 51 to press, with a gap between the hit areas.
struct ShellObjects
{
    NavigationScript* Navigation = nullptr;
    MoveDisplay* Display = nullptr;
    MenuRotator* Rotator = nullptr;
    TipPanel* Tips = nullptr;
    engine::GameObject* ScrollHelper = nullptr;
    engine::GameObject* Settings = nullptr;
    GameAudio* Audio = nullptr;
    RobotCtrl* Robot = nullptr;
    FpsCounter* Fps = nullptr;
};

inline constexpr float ButtonDrawnSize = 1.2f;
inline constexpr float ButtonHitSize = 1.3f;
inline constexpr float ButtonSpacing = 1.4f;
inline constexpr float ButtonHitRaise = 0.1f; // the hit area's centre above the disc's

// The small static labels' own sizes, in HUD units: the move counter's label, "返回" under the
// list button and the keys' help at the settings panel's foot (three short lines in small
// print). ReadableSize gives them a floor; the keys' help a lower one, as it has to fit the
// panel's width.
inline constexpr float MoveLabelSize = 0.3f;
inline constexpr float BackToPlaySize = 0.34f;
inline constexpr float SettingsHelpSize = 0.38f;
inline constexpr float SettingsHelpShare = ReadableSize::TightShare;

// One row of the settings panel: a labelled switch.
struct SettingsRow
{
    ButtonType Type;
    // Its caption, in the game's language.
    TextId Text;
};

// The rows the game's settings panel shows, top to bottom.
std::vector<SettingsRow> SettingsRows();

struct ShellOptions
{
    bool WithFpsCounter = false;
    // Local x of the settings panel while it is put away (HUD units from the screen's centre):
    // off the screen for screens up to 4.5 times as wide as tall (a HUD unit is a sixteenth of
    // the height on wide screens, the panel 6 units across).
    float SettingsAwayX = 40.0f;
};

// Builds every shell object above. The components wake when the outermost creation batch ends
// (each builder holds one), so the main camera and the list object tagged "MainView" must exist
// by then: create them first, or in the same batch as the scene set-up does.
ShellObjects BuildShell(engine::Scene& scene, const ShellOptions& options = {});

// One button: a bevelled disc with its icon, named after `type`, tagged "Button", with its box
// collider. Its one look ("Look") is part of it, with no shapes to switch; the toggles have two,
// "On" and "Off" (their primary and secondary shapes), and their preference key.
ButtonScript& BuildButton(engine::Scene& scene, engine::Transform* parent, ButtonType type);

engine::GameObject& BuildSettingsPanel(engine::Scene& scene, engine::Transform* parent, float awayX,
                                       const std::vector<SettingsRow>& rows);
engine::GameObject& BuildSettingsOutside(engine::Scene& scene, engine::Transform* parent);
engine::GameObject& BuildScrollHelper(engine::Scene& scene, engine::Transform* parent);
MoveDisplay& BuildMoveDisplay(engine::Scene& scene, engine::Transform* parent);
TipPanel& BuildTipPanel(engine::Scene& scene, engine::Transform* parent);
RobotCtrl& BuildRobot(engine::Scene& scene, engine::Transform* parent);

} // namespace View::Control
