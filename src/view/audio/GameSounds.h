#pragma once

#include "engine/audio/AudioClip.h"
#include "view/audio/GameClip.h"
#include "view/audio/MusicClip.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{
class Resources;
}

namespace View::Control
{

// The game's sounds, made by code from the engine's synthesis blocks, so that no recorded audio
// ships with the game.
//
// The High, Mid and Low variants of a move differ by pitch (the longer the arc, the lower the
// note), and all notes sit on one major pentatonic scale, so that quick sequences of moves stay
// in tune with each other and with the music. Effects are 44.1 kHz mono, peak-normalised to
// -2 dBFS with short fades at both ends; the music is 22.05 kHz mono, normalised to about
// -7 dBFS, and loops seamlessly (tails that run past the end are folded back onto the start).
//
// Each clip is named after its GameClip or MusicClip. The whole set is made once per process and
// shared: clips never change. Making it takes about a tenth of a second, most of it the music,
// so a game does not make it inside a frame: Prepare() starts a worker thread that makes the
// effects and then the tracks, and the sound player takes them when they are ready. The browser
// build has no threads: there Prepare() makes the effects at once (the scene is built while the
// page shows its loading indicator) and MakeSome(), called once a frame, makes the music a piece
// at a time (a chord of the pad, a few bell notes: about a millisecond each).
//
//   Prepare()                     start making the set (once; later calls do nothing)
//   ReadyEffects(), ReadyMusic()  the tables once made, else null; never wait
//   MakeSome()                    one piece on this thread, when no worker makes them
//   Effects(), Music()            the tables, waiting for the worker (or making what is
//                                 missing here when there is none)
class GameSounds
{
public:
    static constexpr int EffectRate = 44100;
    static constexpr int MusicRate = 22050;
    // Lengths of the two tracks, seconds. The game starts the second 32 seconds in, so it is
    // long enough to be heard well past that point before it loops.
    static constexpr std::array<double, MusicClipCount> MusicLengths = {48.0, 72.0};

    using Clip = std::shared_ptr<const engine::AudioClip>;

    static void Prepare();
    static const std::vector<Clip>* ReadyEffects();
    static const std::vector<Clip>* ReadyMusic();
    static void MakeSome();

    // The clip table in GameClip order (18 clips) and the tracks in MusicClip order.
    static const std::vector<Clip>& Effects();
    static const std::vector<Clip>& Music();
    // One clip; null for a value outside the enumeration.
    static Clip Effect(GameClip clip);
    static Clip Music(MusicClip clip);

    // Registers every clip as the resource "Audio/<name>" (scenes that load clips by path).
    static void RegisterResources(engine::Resources& resources);

    // Makes a clip afresh, without the shared set (tests of the recipes, benchmarks).
    static Clip MakeEffect(GameClip clip);
    static Clip MakeMusic(MusicClip clip);
};

} // namespace View::Control
