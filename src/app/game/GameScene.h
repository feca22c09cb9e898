#pragma once
// The game scene: what the player opens. Built as a designer would lay it out in an editor,
// in the order the game starts up in:
//
//   SdkManager           the services' start-up: configuration tables and stand-in SDKs at
//                        creation; ads, analytics and the compliance kit at the launch step
//                        (the kit's stop quits the game, the level store's last write done)
//   GameDef              the tuning record, published before any board, button or camera wakes
//   Main Camera          orthographic, tag "MainCamera"; the boards' framing zooms it
//   LevelList            ScrollView, tag "MainView": one PuzzleGame per level from the
//                        registered template "Prefabs/PuzzleGame"; it starts the level store;
//                        ResetLevel: the restart button's rationed restarts (tips through the
//                        navigation's tip panel)
//   GameAudio            tag "GameAudio"
//   SettingsAnchor > SettingsPanel (tag "Settings": MusicToggle, SfxToggle)
//   ScrollHelperAnchor > ScrollHelper (tag "ScrollHelper")
//   Navigation           NavigationScript (tag "Navigation"): the move display, LevelSelect,
//                        the menu rotator (RestartLevel / Settings) and the tip panel
//                        KeyboardPlay: the focus frame and the keys that play without a pointer
//   RobotAnchor > Robot, GameController (the back key quits), FpsCounter (when asked for)
//   Cursor               CursorView: the mouse pointer of desktop builds
//
// `level` (from 0) opens that level instead of the player's current one. Reduced motion is set
// on the tuning record before anything wakes (View::Control::AccessPrefs). The game speaks the
// language asked for in the run (`language`), else the stored one, else Chinese; the levels'
// names and descriptions come from the shipped table "Texts/LevelTexts". `deviceLocale` is the
// device's language ("en-US", "zh_CN.UTF-8"; empty when unknown): on a first start where it is
// not Chinese, the game says once where the language switch is.

#include "infra/texts/GameTexts.h"

#include <optional>
#include <string>

namespace engine
{
class Engine;
}

namespace app::game
{

struct GameSceneOptions
{
    std::optional<int> Level;
    // Less motion for this run whatever the stored switch says (`--reduced-motion`).
    bool ReducedMotion = false;
    // The device asks for less motion; the player's stored switch, when there is one, wins.
    bool SystemReducedMotion = false;
    bool WithFpsCounter = false;
    std::optional<GameLanguage> Language = std::nullopt;
    std::string DeviceLocale = {};
};

void BuildGameScene(engine::Engine& engine, const GameSceneOptions& options = {});

} // namespace app::game
