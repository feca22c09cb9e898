#pragma once

// The play screen's own HUD pieces, beside the shell's (ShellObjects):
//
//   LevelCaptionAnchor    anchor at the top centre (under the HUD's top corners on a tall
//                         screen, between them on a wide one)
//     LevelCaption          LevelCaption, tag "LevelCaption": LevelTitle and LevelGoal labels
//   WinMomentAnchor       anchor at the screen's centre
//     WinMoment             WinMoment, tag "WinMoment"; Card: backdrop, WinTitle, WinStars,
//                           WinFigures, WinNote
//   ListHints             tag "ListHints", its hints shown in list mode only: TapToOpen
//                         (below the board at the centre: "点击进入", "未解锁" for a locked
//                         level), BackToPlay (under the level-select button: "返回") and
//                         ButtonsVeil (behind the buttons at the top right)

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace View::Control
{

class LevelCaption;
class WinMoment;

struct PlayHudObjects
{
    LevelCaption* Caption = nullptr;
    WinMoment* Win = nullptr;
    engine::GameObject* ListHints = nullptr;
};

PlayHudObjects BuildPlayHud(engine::Scene& scene);

} // namespace View::Control
