#pragma once

#include "infra/texts/GameTexts.h"

#include <string_view>

namespace View::Control
{

// The settings panel's words: rows of the game's text table, named here by their Chinese texts.
namespace ShellTexts
{
inline constexpr std::string_view SettingsTitle = GameTexts::Chinese(TextId::SettingsTitle);
inline constexpr std::string_view Music = GameTexts::Chinese(TextId::SettingsMusic);
inline constexpr std::string_view Sfx = GameTexts::Chinese(TextId::SettingsSfx);
inline constexpr std::string_view HighContrast = GameTexts::Chinese(TextId::SettingsHighContrast);
} // namespace ShellTexts

} // namespace View::Control
