#pragma once

#include <array>
#include <string_view>

namespace View::Control
{

// The music tracks, in the order of GameAudio::MusicClips. The game plays Ambient02 only,
// from 32 seconds in.
enum class MusicClip : int
{
    Ambient01 = 0,
    Ambient02 = 1,
};

inline constexpr int MusicClipCount = 2;

inline constexpr std::array<std::string_view, MusicClipCount> MusicClipNames = {"Ambient01", "Ambient02"};

// The track's name; empty for a value outside the enumeration.
constexpr std::string_view MusicClipName(MusicClip clip)
{
    const int i = static_cast<int>(clip);
    return i >= 0 && i < MusicClipCount ? MusicClipNames[static_cast<std::size_t>(i)] : std::string_view{};
}

} // namespace View::Control
