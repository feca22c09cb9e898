#include "view/control/GameSounds.h"

#include "engine/audio/SoundSynth.h"
#include "engine/runtime/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

// The recipes
//
// Moves are two plucked notes a fifth apart (pulled: up, with a little air rising; pushed: down,
// rounder, with a soft body underneath); hops of an arc are clicks over a short note; the
// board's arrival, its win and its leaving are chime arpeggios and whooshes. The music is a
// slow pad of four chords of six seconds, one 24-second cycle repeated to the track's length
// under a gentle swell, with sparse bell notes above it that walk the pentatonic scale.

namespace View::Control
{

namespace
{

using Synth = engine::SoundSynth;
using Clip = GameSounds::Clip;
constexpr int EffectRate = GameSounds::EffectRate;
constexpr int MusicRate = GameSounds::MusicRate;
constexpr double Pi = std::numbers::pi;

// Arc lengths: High (length 1) sits highest, Low (3 or more) lowest.
constexpr int PitchHigh = 19; // G5
constexpr int PitchMid = 14;  // D5
constexpr int PitchLow = 7;   // G4

Clip MakeMove(std::string_view name, int pitch, bool pull, std::uint32_t seed)
{
    Synth::Buffer b(EffectRate, 0.55);
    Synth::Noise noise(seed);
    const double root = Synth::Note(pitch);
    const double fifth = root * 1.5;
    if (pull)
    {
        // Lifted out of the board: the note and then its fifth, with a little air rising.
        Synth::AddPluck(b, noise, 0.0, root, 0.8, 0.5, 0.55, 0.996);
        Synth::AddPluck(b, noise, 0.065, fifth, 0.55, 0.45, 0.5, 0.995);
        Synth::AddWhoosh(b, noise, 0.0, 500.0, 2200.0, 0.25, 0.05, 0.22);
    }
    else
    {
        // Laid down: the fifth falling to the note, rounder, with a soft body underneath.
        Synth::AddPluck(b, noise, 0.0, fifth, 0.6, 0.45, 0.45, 0.995);
        Synth::AddPluck(b, noise, 0.06, root, 0.85, 0.48, 0.4, 0.996);
        Synth::AddPartial(b, 0.06, root / 2.0, 0.25, 0.004, 0.08, 0.3);
    }
    return Synth::Finish(name, b, 0.8, true);
}

Clip MakeHop(std::string_view name, int pitch, std::uint32_t seed)
{
    Synth::Buffer b(EffectRate, 0.16);
    Synth::Noise noise(seed);
    Synth::AddClick(b, noise, 0.0, Synth::Note(pitch) * 2.0, 0.6);
    Synth::AddPartial(b, 0.0, Synth::Note(pitch), 0.5, 0.002, 0.035, 0.15);
    return Synth::Finish(name, b, 0.8, true);
}

Clip MakeEffectClip(GameClip clip)
{
    const int index = static_cast<int>(clip);
    const std::string_view name = GameClipNames[static_cast<std::size_t>(index)];
    const auto seed = static_cast<std::uint32_t>(0x51ed2701u + 7919u * static_cast<std::uint32_t>(index));
    Synth::Noise noise(seed);
    switch (clip)
    {
    case GameClip::GameStart: // a board arrives; three rising chime notes.
    {
        Synth::Buffer b(EffectRate, 1.3);
        const int notes[] = {0, 4, 7};
        for (int i = 0; i < 3; ++i)
            Synth::AddBell(b, 0.09 * i, Synth::Note(12 + notes[i]), 0.6, 0.45, 1.3 - 0.09 * i, true);
        Synth::AddWhoosh(b, noise, 0.0, 300.0, 1200.0, 0.15, 0.25, 0.6);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::WinBoard: // a bright arpeggio up two octaves, ringing out.
    {
        Synth::Buffer b(EffectRate, 2.2);
        const int notes[] = {0, 4, 7, 12, 16, 19};
        for (int i = 0; i < 6; ++i)
            Synth::AddBell(b, 0.085 * i, Synth::Note(12 + notes[i]), 0.55 + 0.05 * i, 0.7, 2.2 - 0.085 * i,
                           true);
        Synth::AddPartial(b, 0.0, Synth::Note(0), 0.35, 0.02, 0.8, 2.0);
        Synth::AddPartial(b, 0.0, Synth::Note(7), 0.2, 0.03, 0.8, 2.0);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::NodeEnter: // a soft rising pop.
    {
        Synth::Buffer b(EffectRate, 0.18);
        Synth::AddSweep(b, 0.0, 330.0, 700.0, 0.8, 0.004, 0.05, 0.18);
        Synth::AddPartial(b, 0.0, 1400.0, 0.1, 0.002, 0.02, 0.08);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::NodeLeave: // the same pop falling.
    {
        Synth::Buffer b(EffectRate, 0.2);
        Synth::AddSweep(b, 0.0, 700.0, 300.0, 0.8, 0.004, 0.06, 0.2);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::MovePushHigh:
        return MakeMove(name, PitchHigh, false, seed);
    case GameClip::MovePullHigh:
        return MakeMove(name, PitchHigh, true, seed);
    case GameClip::MovePullMid:
        return MakeMove(name, PitchMid, true, seed);
    case GameClip::MovePushMid:
        return MakeMove(name, PitchMid, false, seed);
    case GameClip::MovePullLow:
        return MakeMove(name, PitchLow, true, seed);
    case GameClip::MovePushLow:
        return MakeMove(name, PitchLow, false, seed);
    case GameClip::ArcMoveHigh:
        return MakeHop(name, PitchHigh, seed);
    case GameClip::NodeRotate90: // a node turns freely; a quick whoosh with a soft wooden knock.
    {
        Synth::Buffer b(EffectRate, 0.34);
        Synth::AddWhoosh(b, noise, 0.0, 450.0, 1900.0, 1.0, 0.07, 0.3, 0.9);
        Synth::AddPartial(b, 0.0, Synth::Note(-5), 0.25, 0.003, 0.05, 0.2);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::InvalidRotate: // a refused move; two soft low knocks, a half step apart.
    {
        Synth::Buffer b(EffectRate, 0.32);
        Synth::AddSweep(b, 0.0, 210.0, 165.0, 0.9, 0.003, 0.05, 0.16);
        Synth::AddSweep(b, 0.095, 198.0, 155.0, 0.7, 0.003, 0.06, 0.2);
        Synth::AddClick(b, noise, 0.0, 900.0, 0.12);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::MenuSelect: // a crisp click.
    {
        Synth::Buffer b(EffectRate, 0.09);
        Synth::AddClick(b, noise, 0.0, 1760.0, 0.8);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::GameEnd: // a board leaves; a falling whoosh and a low chime.
    {
        Synth::Buffer b(EffectRate, 1.0);
        Synth::AddWhoosh(b, noise, 0.0, 2000.0, 280.0, 1.0, 0.12, 0.75, 0.8);
        Synth::AddBell(b, 0.12, Synth::Note(7), 0.35, 0.35, 0.85);
        Synth::AddBell(b, 0.12, Synth::Note(0), 0.3, 0.4, 0.85);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::LevelEnable: // a short airy chime as the list reveals levels.
    {
        Synth::Buffer b(EffectRate, 0.5);
        Synth::AddBell(b, 0.0, Synth::Note(28), 0.5, 0.18, 0.5, true);
        Synth::AddBell(b, 0.03, Synth::Note(24), 0.35, 0.2, 0.47, true);
        return Synth::Finish(name, b, 0.8, true);
    }
    case GameClip::ArcMoveMid:
        return MakeHop(name, PitchMid, seed);
    case GameClip::ArcMoveLow:
        return MakeHop(name, PitchLow, seed);
    }
    return nullptr;
}

Clip MakeMusicClip(MusicClip clip)
{
    const int index = static_cast<int>(clip);
    const std::string_view name = MusicClipNames[static_cast<std::size_t>(index)];
    const double length = GameSounds::MusicLengths[static_cast<std::size_t>(index)];
    // Four chords of six seconds make one 24-second cycle of the pad, repeated to the length.
    // Chords as semitones from C3 (bass first).
    static constexpr int Progressions[2][4][4] = {
        {{0, 7, 16, 23}, {-3, 7, 12, 16}, {-7, 9, 12, 16}, {-5, 7, 14, 19}}, // Cmaj7 Am7 Fmaj7 G6
        {{-3, 7, 12, 19}, {-7, 5, 12, 16}, {0, 7, 14, 16}, {-5, 9, 14, 19}}, // Am Fmaj7 Cadd9 G6sus
    };
    constexpr double ChordTime = 6.0;
    constexpr double Cycle = 4 * ChordTime;

    Synth::Buffer cycle(MusicRate, Cycle, true);
    for (int c = 0; c < 4; ++c)
    {
        double freqs[4];
        for (int v = 0; v < 4; ++v)
            freqs[v] = 130.8128 * std::pow(2.0, Progressions[static_cast<std::size_t>(index)][c][v] / 12.0);
        Synth::AddPadChord(cycle, c * ChordTime, freqs, {0.5, 0.3, 0.3, 0.3}, 2.2, ChordTime - 2.2, 3.0);
    }

    Synth::Buffer b(MusicRate, length, true);
    for (std::size_t done = 0; done < b.Data.size();)
    {
        const std::size_t n = std::min(cycle.Data.size(), b.Data.size() - done);
        std::copy_n(cycle.Data.begin(), n, b.Data.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }

    // A slow swell over the whole track, one gain per block of 64 samples (3 ms, far below
    // anything audible at a 12-second period); whole periods fit in the length, so it loops too.
    {
        const double period = Cycle / 2.0;
        for (std::size_t block = 0; block < b.Data.size(); block += 64)
        {
            const double t = static_cast<double>(block) / b.Rate;
            const auto gain = static_cast<float>(0.85 + 0.15 * std::sin(2.0 * Pi * t / period));
            const std::size_t end = std::min(b.Data.size(), block + 64);
            for (std::size_t i = block; i < end; ++i)
                b.Data[i] *= gain;
        }
    }

    // Sparse bell notes on the pentatonic scale, a little different in every pass.
    static constexpr int Scale[] = {12, 14, 16, 19, 21, 24, 26, 28};
    Synth::Noise noise(0xa5a5u + static_cast<std::uint32_t>(index) * 131u);
    double t = 1.5;
    int last = 3;
    while (t < length)
    {
        // Walk the scale by small steps so the line sounds like a melody rather than dice.
        const int step = static_cast<int>(noise.NextInt(5)) - 2;
        last = std::clamp(last + step, 0, 7);
        Synth::AddChime(b, t, Synth::Note(Scale[last]), 0.16, 0.75, 1.8);
        if (noise.NextInt(3) == 0)
            Synth::AddChime(b, t + 0.25, Synth::Note(Scale[std::max(0, last - 2)]), 0.08, 0.6, 1.5);
        t += 1.5 * static_cast<double>(1 + noise.NextInt(3));
    }
    return Synth::Finish(name, b, 0.45, false);
}

} // namespace

Clip GameSounds::MakeEffect(GameClip clip)
{
    const int index = static_cast<int>(clip);
    if (index < 0 || index >= GameClipCount) return nullptr;
    return MakeEffectClip(clip);
}

Clip GameSounds::MakeMusic(MusicClip clip)
{
    const int index = static_cast<int>(clip);
    if (index < 0 || index >= MusicClipCount) return nullptr;
    return MakeMusicClip(clip);
}

const std::vector<Clip>& GameSounds::Effects()
{
    static const std::vector<Clip> clips = []
    {
        std::vector<Clip> all;
        all.reserve(GameClipCount);
        for (int i = 0; i < GameClipCount; ++i)
            all.push_back(MakeEffect(static_cast<GameClip>(i)));
        return all;
    }();
    return clips;
}

const std::vector<Clip>& GameSounds::Music()
{
    static const std::vector<Clip> clips = []
    {
        std::vector<Clip> all;
        all.reserve(MusicClipCount);
        for (int i = 0; i < MusicClipCount; ++i)
            all.push_back(MakeMusic(static_cast<MusicClip>(i)));
        return all;
    }();
    return clips;
}

Clip GameSounds::Effect(GameClip clip)
{
    const int index = static_cast<int>(clip);
    return index >= 0 && index < GameClipCount ? Effects()[static_cast<std::size_t>(index)] : nullptr;
}

Clip GameSounds::Music(MusicClip clip)
{
    const int index = static_cast<int>(clip);
    return index >= 0 && index < MusicClipCount ? Music()[static_cast<std::size_t>(index)] : nullptr;
}

void GameSounds::RegisterResources(engine::Resources& resources)
{
    // Made when first asked for: a scene that plays only a few clips does not pay for the music.
    resources.SetClipProvider(
        [](std::string_view path) -> Clip
        {
            constexpr std::string_view Prefix = "Audio/";
            if (path.substr(0, Prefix.size()) != Prefix) return nullptr;
            const std::string_view name = path.substr(Prefix.size());
            if (const auto clip = GameClipFromName(name)) return Effect(*clip);
            for (int i = 0; i < MusicClipCount; ++i)
                if (MusicClipNames[static_cast<std::size_t>(i)] == name)
                    return Music(static_cast<MusicClip>(i));
            return nullptr;
        });
}

} // namespace View::Control
