#pragma once

// The words the play screen, the win moment and the list's marks show. The words come from the
// game's text table (GameTexts); the constants name their Chinese texts, the game's default.
// Tips live with the tip panel (TipTexts).

#include "infra/texts/GameTexts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace View::Control::HudTexts
{

// The move counter's label: it counts pushes only, not pulls.
inline constexpr std::string_view MovesLabel = GameTexts::Chinese(TextId::MovesLabel);

// The win moment.
inline constexpr std::string_view LevelWon = GameTexts::Chinese(TextId::LevelWon);
inline constexpr std::string_view Moves = GameTexts::Chinese(TextId::WinMoves);
inline constexpr std::string_view Best = GameTexts::Chinese(TextId::WinBest);
inline constexpr std::string_view Par = GameTexts::Chinese(TextId::WinPar);
inline constexpr std::string_view NewBest = GameTexts::Chinese(TextId::NewBest);
inline constexpr std::string_view AtPar = GameTexts::Chinese(TextId::AtPar);

// The list: under the board at the centre, and beside the level-select button.
inline constexpr std::string_view TapToOpen = GameTexts::Chinese(TextId::TapToOpen);
inline constexpr std::string_view Locked = GameTexts::Chinese(TextId::Locked);
inline constexpr std::string_view BackToPlay = GameTexts::Chinese(TextId::BackToPlay);
// Beside the caption of the level the player was last on.
inline constexpr std::string_view Current = GameTexts::Chinese(TextId::Current);

inline constexpr std::string_view FilledStar = "★";
inline constexpr std::string_view EmptyStar = "☆";
inline constexpr std::string_view Tick = "✓";

// "第 N 关" ("Level N"), N counting from 1, in the game's language.
inline std::string LevelTitle(int levelNumber)
{
    return GameTexts::Format(TextId::LevelCaption, std::to_string(levelNumber + 1));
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
