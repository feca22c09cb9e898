#pragma once

#include <string_view>

namespace View::Control
{

// Every word the settings panel shows, in one place (the game's language is Chinese).
namespace ShellTexts
{
inline constexpr std::string_view SettingsTitle = "设置";
inline constexpr std::string_view Music = "音乐";
inline constexpr std::string_view Sfx = "音效";
inline constexpr std::string_view HighContrast = "高对比度";
} // namespace ShellTexts

} // namespace View::Control
