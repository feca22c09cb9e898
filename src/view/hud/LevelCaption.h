#pragma once

// The level's caption in play, on the object tagged "LevelCaption": "第 N 关" and the level's
// name on one line, and under it, for a level that has a description, the description as the
// level's goal (at most two lines, wrapped to the room there is, smaller when it needs more,
// never smaller than reads: see ReadablePixels; the lines broken near the middle or at a
// punctuation mark, so that no line holds a lone word or two).
//
// It hangs in a band at the top of the screen that the board in play keeps clear of
// (CameraScript::FitZoom): on a screen taller than wide, just under the HUD's top corners,
// across the whole width; on a wider one, between the move counter and the buttons, at their
// height. BandHeight gives the band's depth from the screen's top edge. The goal is wrapped
// again when the screen changes shape.
//
//   Show(level, name, goal)   the caption of a level (from 0) entering play
//   Hide()                    the list is shown: the boards carry their own captions there
//
// Every Show and Hide writes an event-log entry "caption" {level, title, goal, shown}.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/scene/Component.h"

namespace engine
{
class Scene;
class TextLabel;
} // namespace engine

namespace View::Control
{

class LevelCaption : public engine::Component
{
public:
    static constexpr std::string_view Tag = "LevelCaption";
    // Sizes and places in HUD units (ScreenAnchor).
    static constexpr float TitleSize = 0.5f;
    static constexpr float GoalSize = 0.32f;
    static constexpr float SmallestGoalSize = 0.24f;
    static constexpr float GoalGap = 0.12f;
    static constexpr int GoalLines = 2;
    // The caption's top, below the safe area's top edge, on a tall and on a wide screen.
    static constexpr float TallTop = 2.35f;
    static constexpr float WideTop = 0.2f;
    // The depth of the whole caption: a title and two lines of goal.
    static constexpr float Depth = TitleSize + GoalGap + GoalLines * GoalSize * 1.15f;
    // What the top buttons take on a wide screen, from either side (the hint button sits 3.7
    // HUD units in from the right).
    static constexpr float WideSideRoom = 3.9f;

    // The smallest goal line that reads, in pixels: a share of the screen's shorter side. The
    // HUD unit follows the screen's height on a wide desktop window, which leaves the goal at
    // 16 pixels there; this floor keeps it at 22 (the title at 1.5 times that). On a phone the
    // HUD unit keeps both above it.
    static constexpr float ReadableShare = 1.0f / 36.0f;
    static float ReadablePixels(const engine::Screen& screen);
    // The title's and the goal's sizes on `screen`, in HUD units (the floor included).
    static float TitleSizeOn(const engine::Screen& screen);
    static float GoalSizeOn(const engine::Screen& screen);

    // The band of the screen the caption may take, in pixels down from the top edge.
    static float BandHeight(const engine::Screen& screen);
    // The width the caption's lines may take, in HUD units.
    static float LineRoom(const engine::Screen& screen);

    void Show(int level, const std::string& name, const std::string& goal);
    void Hide();
    bool Shown() const { return _shown; }
    const std::string& Title() const { return _title; }
    const std::string& Goal() const { return _goal; }

    // `text` cut into at most `lines` lines no wider than `room` at `size` (estimated from the
    // font's proportions: a CJK character is one line height wide, a Latin letter about half);
    // with an ellipsis when it does not fit. Breaks at spaces, or between CJK characters.
    static std::vector<std::string> Wrap(std::string_view text, float size, float room, int lines);
    // As Wrap, but a text that takes more than one line is cut into lines of even width: after a
    // punctuation mark ("，", "；", ...) when one lies near enough to an even cut, else at the
    // narrowest room that still takes no more lines.
    static std::vector<std::string> WrapBalanced(std::string_view text, float size, float room, int lines);
    static float EstimatedWidth(std::string_view text, float size);

    // The caption on the active object tagged "LevelCaption"; null when there is none.
    static LevelCaption* Find(const engine::Scene& scene);

protected:
    void Awake() override;
    void Update() override;

private:
    void Layout();

    engine::TextLabel* _titleLabel = nullptr;
    engine::TextLabel* _goalLabel = nullptr;
    bool _shown = false;
    int _level = -1;
    std::string _title;
    std::string _goal;
    int _laidOutWidth = 0;
    int _laidOutHeight = 0;
};

} // namespace View::Control
