#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

// The game's sounds, made by code at start so that no recorded audio ships with the game.
//
// Effects come in the order of the game's sound-effect list (the names below); the High, Mid
// and Low variants of a move differ by pitch (the longer the arc, the lower the note), all notes
// sit on one major pentatonic scale so that quick sequences of moves stay in tune with each
// other and with the music. Effects are 44.1 kHz mono, peak-normalised to -2 dBFS with short
// fades at both ends; the music is 22.05 kHz mono, normalised to about -7 dBFS, and loops
// seamlessly (tails that run past the end are folded back onto the beginning).
class SoundSynth
{
public:
    static constexpr int EffectCount = 18;
    static constexpr int MusicCount = 2;

    static constexpr std::array<std::string_view, EffectCount> EffectNames = {
        "GameStart",     "WinBoard",    "NodeEnter",   "NodeLeave",   "MovePushHigh", "MovePullHigh",
        "MovePullMid",   "MovePushMid", "MovePullLow", "MovePushLow", "ArcMoveHigh",  "NodeRotate90",
        "InvalidRotate", "MenuSelect",  "GameEnd",     "LevelEnable", "ArcMoveMid",   "ArcMoveLow",
    };
    static constexpr std::array<std::string_view, MusicCount> MusicNames = {"Ambient01", "Ambient02"};

    // Lengths of the two tracks, seconds. The game starts the second 32 seconds in, so it is
    // long enough to be heard well past that point before it loops.
    static constexpr double MusicLengths[MusicCount] = {48.0, 72.0};

    static constexpr int EffectRate = 44100;
    static constexpr int MusicRate = 22050;

    // One effect by its index in EffectNames; null for an index out of range.
    static std::shared_ptr<const AudioClip> Effect(int index);
    // One music track by its index in MusicNames; null for an index out of range.
    static std::shared_ptr<const AudioClip> Music(int index);

    static std::vector<std::shared_ptr<const AudioClip>> AllEffects();
    static std::vector<std::shared_ptr<const AudioClip>> AllMusic();
};

} // namespace engine
