#pragma once

// Every text the play screen, the win moment and the list's marks show, in one place, so that a
// language table can take them over. Tips live with the tip panel (TipTexts).

#include <cstdint>
#include <string>
#include <string_view>

namespace View::Control::HudTexts
{

// The move counter's label: it counts pushes only, not pulls.
inline constexpr std::string_view MovesLabel = "推动";

// The win moment.
inline constexpr std::string_view LevelWon = "过关！";
inline constexpr std::string_view Moves = "推动";
inline constexpr std::string_view Best = "最佳";
inline constexpr std::string_view Par = "标准";
inline constexpr std::string_view NewBest = "新纪录！";
inline constexpr std::string_view AtPar = "完美！";

// The list: under the board at the centre, and beside the level-select button.
inline constexpr std::string_view TapToOpen = "点击进入";
inline constexpr std::string_view Locked = "未解锁";
inline constexpr std::string_view BackToPlay = "返回";
// Beside the caption of the level the player was last on.
inline constexpr std::string_view Current = "当前";

inline constexpr std::string_view FilledStar = "★";
inline constexpr std::string_view EmptyStar = "☆";
inline constexpr std::string_view Tick = "✓";

// "第 N 关", N counting from 1.
inline std::string LevelTitle(int levelNumber)
{
    return "第 " + std::to_string(levelNumber + 1) + " 关";
}

// Three stars, `filled` of them filled.
inline std::string Stars(int filled)
{
    std::string s;
    for (int i = 0; i < 3; ++i)
        s += i < filled ? FilledStar : EmptyStar;
    return s;
}

} // namespace View::Control::HudTexts
