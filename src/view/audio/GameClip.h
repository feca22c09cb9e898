#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace View::Control
{

// The game's sound effects, in the order of the clip table that GameAudio plays them from
// (GameAudio::SfxClips). Each clip's name is its enumerator's name: the event log's "sound"
// entries and the clip resources carry it.
//
// Who plays what (volumes are the callers'):
//   GameStart      a board starts its wave-in (delay scale x 1.1, volume 0.4)
//   WinBoard       the puzzle is won
//   NodeEnter      a node starts its wave-in move     NodeLeave   its wave-out move
//   MovePush*/MovePull*  an arc of length 1 (High), 2 (Mid), 3+ (Low) pushed or pulled (0.3)
//   ArcMove*       each hop of an arc of length 1 (High, 0.5), 2 (Mid), 3+ (Low)
//   NodeRotate90   a swipe that moves no arc turns the node     InvalidRotate  a refused swipe
//   MenuSelect     list scrolling switched on (0.3)   GameEnd     a board destroyed (0.5)
//   LevelEnable    levels revealed in the list
enum class GameClip : int
{
    GameStart = 0,
    WinBoard = 1,
    NodeEnter = 2,
    NodeLeave = 3,
    MovePushHigh = 4,
    MovePullHigh = 5,
    MovePullMid = 6,
    MovePushMid = 7,
    MovePullLow = 8,
    MovePushLow = 9,
    ArcMoveHigh = 10,
    NodeRotate90 = 11,
    InvalidRotate = 12,
    MenuSelect = 13,
    GameEnd = 14,
    LevelEnable = 15,
    ArcMoveMid = 16,
    ArcMoveLow = 17,
};

inline constexpr int GameClipCount = 18;

inline constexpr std::array<std::string_view, GameClipCount> GameClipNames = {
    "GameStart",     "WinBoard",    "NodeEnter",   "NodeLeave",   "MovePushHigh", "MovePullHigh",
    "MovePullMid",   "MovePushMid", "MovePullLow", "MovePushLow", "ArcMoveHigh",  "NodeRotate90",
    "InvalidRotate", "MenuSelect",  "GameEnd",     "LevelEnable", "ArcMoveMid",   "ArcMoveLow",
};

// The clip's name; empty for a value outside the enumeration.
constexpr std::string_view GameClipName(GameClip clip)
{
    const int i = static_cast<int>(clip);
    return i >= 0 && i < GameClipCount ? GameClipNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The clip named `name`, if there is one.
constexpr std::optional<GameClip> GameClipFromName(std::string_view name)
{
    for (int i = 0; i < GameClipCount; ++i)
        if (GameClipNames[static_cast<std::size_t>(i)] == name) return static_cast<GameClip>(i);
    return std::nullopt;
}

} // namespace View::Control
