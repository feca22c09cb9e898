#include "view/audio/GameSounds.h"

#include "engine/audio/SoundSynth.h"
#include "engine/runtime/Resources.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>

// The browser build has no threads (they would need cross-origin isolation on every host).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define QUORLET_SOUNDS_ON_A_THREAD 0
#else
#define QUORLET_SOUNDS_ON_A_THREAD 1
#endif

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

// One track, made a piece at a time so that a browser build (no threads) can spread it over
// frames: each chord of the pad, then the tiling and the swell, then the bell notes a few at a
// time, then the normalisation. Made in one go, or a piece at a time, it is the same track.
class MusicMaker
{
public:
    explicit MusicMaker(MusicClip clip)
        : _index(static_cast<int>(clip)), _length(GameSounds::MusicLengths[static_cast<std::size_t>(_index)]),
          _cycle(MusicRate, Cycle, true), _track(MusicRate, _length, true),
          _noise(0xa5a5u + static_cast<std::uint32_t>(_index) * 131u)
    {
    }

    // Makes the next piece; true once the track is finished (Result() then holds it).
    bool Step()
    {
        if (_chord < 4)
        {
            AddChord(_chord++);
            return false;
        }
        if (!_tiled)
        {
            TileAndSwell();
            _tiled = true;
            return false;
        }
        if (_t < _length)
        {
            AddBells(BellsPerStep);
            return false;
        }
        if (!_result)
            _result = Synth::Finish(MusicClipNames[static_cast<std::size_t>(_index)], _track, 0.45, false);
        return true;
    }

    Clip Result() const { return _result; }

private:
    static constexpr double ChordTime = 6.0;
    static constexpr double Cycle = 4 * ChordTime;
    static constexpr int BellsPerStep = 8;

    // Four chords of six seconds make one 24-second cycle of the pad, repeated to the length.
    void AddChord(int c)
    {
        // Chords as semitones from C3 (bass first).
        static constexpr int Progressions[2][4][4] = {
            {{0, 7, 16, 23}, {-3, 7, 12, 16}, {-7, 9, 12, 16}, {-5, 7, 14, 19}}, // Cmaj7 Am7 Fmaj7 G6
            {{-3, 7, 12, 19}, {-7, 5, 12, 16}, {0, 7, 14, 16}, {-5, 9, 14, 19}}, // Am Fmaj7 Cadd9 G6sus
        };
        double freqs[4];
        for (int v = 0; v < 4; ++v)
            freqs[v] = 130.8128 * std::pow(2.0, Progressions[static_cast<std::size_t>(_index)][c][v] / 12.0);
        Synth::AddPadChord(_cycle, c * ChordTime, freqs, {0.5, 0.3, 0.3, 0.3}, 2.2, ChordTime - 2.2, 3.0);
    }

    void TileAndSwell()
    {
        Synth::Buffer& b = _track;
        for (std::size_t done = 0; done < b.Data.size();)
        {
            const std::size_t n = std::min(_cycle.Data.size(), b.Data.size() - done);
            std::copy_n(_cycle.Data.begin(), n, b.Data.begin() + static_cast<std::ptrdiff_t>(done));
            done += n;
        }
        _cycle.Data = {};

        // A slow swell over the whole track, one gain per block of 64 samples (3 ms, far below
        // anything audible at a 12-second period); whole periods fit in the length, so it loops too.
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
    void AddBells(int count)
    {
        static constexpr int Scale[] = {12, 14, 16, 19, 21, 24, 26, 28};
        for (int k = 0; k < count && _t < _length; ++k)
        {
            // Walk the scale by small steps so the line sounds like a melody rather than dice.
            const int step = static_cast<int>(_noise.NextInt(5)) - 2;
            _last = std::clamp(_last + step, 0, 7);
            Synth::AddChime(_track, _t, Synth::Note(Scale[_last]), 0.16, 0.75, 1.8);
            if (_noise.NextInt(3) == 0)
                Synth::AddChime(_track, _t + 0.25, Synth::Note(Scale[std::max(0, _last - 2)]), 0.08, 0.6,
                                1.5);
            _t += 1.5 * static_cast<double>(1 + _noise.NextInt(3));
        }
    }

    int _index;
    double _length;
    Synth::Buffer _cycle;
    Synth::Buffer _track;
    Synth::Noise _noise;
    int _chord = 0;
    bool _tiled = false;
    double _t = 1.5;
    int _last = 3;
    Clip _result;
};

Clip MakeMusicClip(MusicClip clip)
{
    MusicMaker maker(clip);
    while (!maker.Step())
    {
    }
    return maker.Result();
}

// The shared set, made once per process a piece at a time: the 18 effects first (one piece
// each), then the tracks. A worker thread makes every piece where the platform has threads; the
// browser build makes the effects when asked to prepare and the tracks a piece a frame.
// Everything is guarded by one mutex; the pieces themselves are made outside it.
class SharedSounds
{
public:
    static SharedSounds& Get()
    {
        static SharedSounds shared;
        return shared;
    }

    ~SharedSounds()
    {
        std::unique_lock lock(_mutex);
        _stop = true;
        lock.unlock();
        if (_worker.joinable()) _worker.join();
    }

    void Prepare()
    {
#if QUORLET_SOUNDS_ON_A_THREAD
        std::lock_guard lock(_mutex);
        if (_started) return;
        _started = true;
        _worker = std::thread([this] { RunUntilDone(); });
#else
        // No threads: the effects are cheap enough to make while the page still shows its
        // loading indicator; the music follows a piece a frame (MakeSome).
        std::unique_lock lock(_mutex);
        _started = true;
        while (!_effectsDone)
            MakeOnePiece(lock);
#endif
    }

    // Makes at most one piece on the calling thread, when no worker does the job.
    void MakeSome()
    {
        std::unique_lock lock(_mutex);
        if (_worker.joinable() || _musicDone || _busy) return;
        MakeOnePiece(lock);
    }

    const std::vector<Clip>* ReadyEffects()
    {
        std::lock_guard lock(_mutex);
        return _effectsDone ? &_effects : nullptr;
    }

    const std::vector<Clip>* ReadyMusic()
    {
        std::lock_guard lock(_mutex);
        return _musicDone ? &_music : nullptr;
    }

    // Waits for the worker, or makes what is missing here when there is none.
    const std::vector<Clip>& Effects()
    {
        std::unique_lock lock(_mutex);
        Await(lock, [this] { return _effectsDone; });
        return _effects;
    }

    const std::vector<Clip>& Music()
    {
        std::unique_lock lock(_mutex);
        Await(lock, [this] { return _musicDone; });
        return _music;
    }

private:
    SharedSounds()
    {
        _effects.reserve(GameClipCount);
    }

    template <class Done> void Await(std::unique_lock<std::mutex>& lock, Done done)
    {
        while (!done())
        {
            if (_worker.joinable() || _busy)
                _changed.wait(lock);
            else
                MakeOnePiece(lock);
        }
    }

    void RunUntilDone()
    {
        std::unique_lock lock(_mutex);
        while (!_musicDone && !_stop)
            MakeOnePiece(lock);
    }

    // Makes the next piece with the lock released while it is made; one maker at a time.
    void MakeOnePiece(std::unique_lock<std::mutex>& lock)
    {
        _busy = true;
        if (!_effectsDone)
        {
            const auto clip = static_cast<GameClip>(_effects.size());
            lock.unlock();
            Clip made = MakeEffectClip(clip);
            lock.lock();
            _effects.push_back(std::move(made));
            _effectsDone = _effects.size() == static_cast<std::size_t>(GameClipCount);
        }
        else
        {
            if (!_maker) _maker = std::make_unique<MusicMaker>(static_cast<MusicClip>(_music.size()));
            lock.unlock();
            const bool finished = _maker->Step();
            lock.lock();
            if (finished)
            {
                _music.push_back(_maker->Result());
                _maker.reset();
                _musicDone = _music.size() == static_cast<std::size_t>(MusicClipCount);
            }
        }
        _busy = false;
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::thread _worker;
    bool _started = false;
    bool _stop = false;
    bool _busy = false;
    std::vector<Clip> _effects;
    std::vector<Clip> _music;
    std::unique_ptr<MusicMaker> _maker;
    bool _effectsDone = false;
    bool _musicDone = false;
};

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

void GameSounds::Prepare()
{
    SharedSounds::Get().Prepare();
}

void GameSounds::MakeSome()
{
    SharedSounds::Get().MakeSome();
}

const std::vector<Clip>* GameSounds::ReadyEffects()
{
    return SharedSounds::Get().ReadyEffects();
}

const std::vector<Clip>* GameSounds::ReadyMusic()
{
    return SharedSounds::Get().ReadyMusic();
}

const std::vector<Clip>& GameSounds::Effects()
{
    return SharedSounds::Get().Effects();
}

const std::vector<Clip>& GameSounds::Music()
{
    return SharedSounds::Get().Music();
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
