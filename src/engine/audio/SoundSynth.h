#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

// Building blocks for sounds made by code, so that a game can ship recipes instead of recorded
// audio. Everything mixes additively into a float buffer (SoundSynth::Buffer), which Finish
// normalises and turns into a 16-bit clip once.
//
//   AddPartial     one sine partial: linear attack, exponential decay, short release
//   AddBell        a bell-like note of a few partials (bright: a stretched chime series)
//   AddChime       a soft bell: fundamental and a quiet octave
//   AddPluck       a plucked string (Karplus-Strong)
//   AddSweep       a sine gliding from one pitch to another (pops)
//   AddWhoosh      band-passed noise whose centre glides (air, swishes)
//   AddClick       a very short tick
//   AddPadChord    a four-voice pad chord with slow rise and fall (music)
//   Finish         normalise to a peak, fade the ends, convert to a clip
//   Note           the pitch of a note, by semitones above middle C
//
// The blocks are cheap on purpose (a game makes its whole set at start-up): partials run on a
// two-term recurrence (one multiply per sample, no sin()), and partials that start together
// run side by side so that the compiler can vectorise them. Noise is deterministic, so a
// recipe makes the same sound on every run and every platform.
class SoundSynth
{
public:
    // Deterministic noise (xorshift).
    class Noise
    {
    public:
        explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
        // Uniform in [-1, 1).
        float Next()
        {
            _state ^= _state << 13;
            _state ^= _state >> 17;
            _state ^= _state << 5;
            return static_cast<float>(static_cast<double>(_state) / 2147483648.0 - 1.0);
        }
        // Uniform in [0, bound); 0 for a bound of 0.
        std::uint32_t NextInt(std::uint32_t bound)
        {
            Next();
            return bound ? _state % bound : 0;
        }

    private:
        std::uint32_t _state;
    };

    // A float buffer that sounds are mixed into; with Wrap, writes past the end fold back to the
    // start (for seamless loops).
    struct Buffer
    {
        int Rate;
        std::vector<float> Data;
        bool Wrap = false;

        Buffer(int rate, double seconds, bool wrap = false);

        std::size_t Index(double seconds) const;
        void Add(std::size_t i, float v)
        {
            if (i < Data.size())
                Data[i] += v;
            else if (Wrap)
                Data[i % Data.size()] += v;
        }
    };

    // Times and lengths in seconds, frequencies in hertz, amplitudes linear; `tau` is the time
    // constant of an exponential decay. Partials at or above the Nyquist frequency are skipped.
    static void AddPartial(Buffer& b, double start, double freq, double amp, double attack, double tau,
                           double length);
    static void AddBell(Buffer& b, double start, double freq, double amp, double tau, double length,
                        bool bright = false);
    static void AddChime(Buffer& b, double start, double freq, double amp, double tau, double length);
    // `brightness` 0..1 sets how much of the noise burst's top is kept; `damping` just below 1
    // sets how long the string rings.
    static void AddPluck(Buffer& b, Noise& noise, double start, double freq, double amp, double length,
                         double brightness, double damping);
    static void AddSweep(Buffer& b, double start, double f0, double f1, double amp, double attack, double tau,
                         double length);
    // The envelope rises over `rise` and falls to silence by `length`; `q` is the band's sharpness.
    static void AddWhoosh(Buffer& b, Noise& noise, double start, double f0, double f1, double amp,
                          double rise, double length, double q = 0.7);
    static void AddClick(Buffer& b, Noise& noise, double start, double freq, double amp);
    // Voices in `freqs` (bass first; the bass gets a soft octave above it), fading in over
    // `attack` (an S-curve), held for `hold`, fading out over `release`; writes past the buffer's
    // end wrap round.
    static void AddPadChord(Buffer& b, double start, const double (&freqs)[4], const double (&amps)[4],
                            double attack, double hold, double release);

    // Normalises `b` to `peak` (of full scale), fades its ends over a few milliseconds when
    // `fades` (effects; not loops), and converts it to a mono 16-bit clip named `name`.
    static std::shared_ptr<const AudioClip> Finish(std::string_view name, Buffer& b, double peak, bool fades);

    // The frequency of the note `semitonesFromC4` semitones above middle C (261.63 Hz).
    static double Note(int semitonesFromC4);
};

} // namespace engine
