#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// How the sounds are made
//
// Everything is additive into a float buffer, then normalised and converted to 16 bits once.
// The building blocks are cheap on purpose (the whole set is made at start-up):
//  - Bell: a few sine partials from a two-term recurrence (one multiply per sample, no sin()),
//    each with its own exponential decay; the warm ones use harmonic partials, the bright
//    chimes a slightly stretched second partial.
//  - Pluck: a Karplus-Strong string (a noise burst circulating in a delay line one period long,
//    averaged each pass), which gives a natural plucked decay at any pitch.
//  - Sweep: a sine whose pitch glides, for the pops of nodes entering and leaving.
//  - Whoosh: white noise through a state-variable band-pass whose centre sweeps.
//  - Click: a very short noise tick over a quickly damped high sine.
// The music is a slow pad (chords of soft two-partial voices with long attacks and releases,
// under a gentle tremolo) with sparse bell notes above it, on the same pentatonic scale.

namespace engine
{

namespace
{

constexpr double Pi = std::numbers::pi;

// Deterministic noise, so every run makes the same sounds.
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

    Buffer(int rate, double seconds, bool wrap = false)
        : Rate(rate), Data(static_cast<std::size_t>(std::max(1.0, seconds * rate)), 0.0f), Wrap(wrap)
    {
    }

    std::size_t Index(double seconds) const
    {
        return static_cast<std::size_t>(std::max(0.0, seconds) * Rate);
    }

    void Add(std::size_t i, float v)
    {
        if (i < Data.size())
            Data[i] += v;
        else if (Wrap)
            Data[i % Data.size()] += v;
    }
};

// One sine partial: linear attack, then exponential decay with time constant `tau`, cut off after
// `length` seconds (or once it has decayed below -60 dB) with a short release so the cut does
// not click.
void AddPartial(Buffer& b, double start, double freq, double amp, double attack, double tau, double length)
{
    if (freq <= 0.0 || freq >= b.Rate / 2.0 || amp == 0.0) return;
    if (tau > 0.0) length = std::min(length, attack + 6.0 * tau);
    const double w = 2.0 * Pi * freq / b.Rate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = -std::sin(w); // so that the outputs run sin(0), sin(w), sin(2w), ...
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(length * b.Rate);
    const std::size_t attackN =
        std::min(n, std::max<std::size_t>(1, static_cast<std::size_t>(attack * b.Rate)));
    const std::size_t releaseN =
        std::min<std::size_t>((n - attackN) / 2, static_cast<std::size_t>(0.02 * b.Rate));
    const double decay = tau > 0.0 ? std::exp(-1.0 / (tau * b.Rate)) : 1.0;
    const bool inside = first + n <= b.Data.size();
    float* out = b.Data.data() + first;

    // Three segments (attack ramp, decay, release ramp), each a plain loop.
    double env = 0.0;
    const double attackStep = amp / static_cast<double>(attackN);
    std::size_t i = 0;
    const auto run = [&](std::size_t end, auto&& envelope)
    {
        if (inside)
            for (; i < end; ++i)
            {
                const double s = k * s1 - s2;
                s2 = s1;
                s1 = s;
                out[i] += static_cast<float>(s2 * envelope());
            }
        else
            for (; i < end; ++i)
            {
                const double s = k * s1 - s2;
                s2 = s1;
                s1 = s;
                b.Add(first + i, static_cast<float>(s2 * envelope()));
            }
    };
    run(attackN,
        [&]
        {
            env += attackStep;
            return env;
        });
    env = amp;
    run(n - releaseN,
        [&]
        {
            env *= decay;
            return env;
        });
    const double releaseStep = releaseN > 0 ? env / static_cast<double>(releaseN) : 0.0;
    run(n,
        [&]
        {
            env -= releaseStep;
            return env;
        });
}

// G sine oscillators run side by side, one recurrence each (s[n+1] = k s[n] - s[n-1]), so that
// the compiler can keep them in vector registers.
template <std::size_t G> struct OscillatorBank
{
    double k[G] = {}, s1[G] = {}, s2[G] = {};

    // Oscillator p at `freq` hertz, starting at phase 0 (its first sample is sin 0).
    void Tune(std::size_t p, double freq, double rate)
    {
        const double w = 2.0 * Pi * freq / rate;
        k[p] = 2.0 * std::cos(w);
        s1[p] = 0.0;
        s2[p] = -std::sin(w);
    }

    // The next sample of the sum, each oscillator weighted by `amp`; with Decaying, each weight
    // is then multiplied by its `decay` factor.
    template <bool Decaying> double Step(double (&amp)[G], const double (&decay)[G])
    {
        double sum = 0.0;
        for (std::size_t p = 0; p < G; ++p)
        {
            const double s = k[p] * s1[p] - s2[p];
            s2[p] = s1[p];
            s1[p] = s;
            sum += s2[p] * amp[p];
            if constexpr (Decaying) amp[p] *= decay[p];
        }
        return sum;
    }
};

// A few sine partials that start together, each with its own decay, computed in one loop so
// that their recurrences run side by side.
struct Partial
{
    double Freq;
    double Amp;
    double Tau;
};

template <std::size_t G>
void AddPartialGroup(Buffer& b, double start, const Partial (&ps)[G], double attack, double length)
{
    OscillatorBank<G> bank;
    double env[G] = {}, decay[G] = {};
    double longest = 0.0;
    for (std::size_t p = 0; p < G; ++p)
    {
        if (ps[p].Freq <= 0.0 || ps[p].Freq >= b.Rate / 2.0) continue;
        bank.Tune(p, ps[p].Freq, b.Rate);
        env[p] = ps[p].Amp;
        decay[p] = std::exp(-1.0 / (ps[p].Tau * b.Rate));
        longest = std::max(longest, ps[p].Tau);
    }
    length = std::min(length, attack + 6.0 * longest);
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(length * b.Rate);
    const std::size_t attackN =
        std::min(n, std::max<std::size_t>(1, static_cast<std::size_t>(attack * b.Rate)));
    const std::size_t releaseN =
        std::min<std::size_t>((n - attackN) / 2, static_cast<std::size_t>(0.02 * b.Rate));
    const double rise = 1.0 / static_cast<double>(attackN);
    const double fall = releaseN > 0 ? 1.0 / static_cast<double>(releaseN) : 0.0;
    const bool inside = first + n <= b.Data.size();
    float* out = b.Data.data() + first;
    std::size_t i = 0;
    // Three segments (attack ramp, decay, release ramp), each a plain loop.
    const auto run = [&]<bool Decaying>(std::size_t end, auto&& ramp)
    {
        for (; i < end; ++i)
        {
            const auto v = static_cast<float>(bank.template Step<Decaying>(env, decay) * ramp());
            if (inside)
                out[i] += v;
            else
                b.Add(first + i, v);
        }
    };
    double x = 0.0;
    run.template operator()<false>(attackN, [&] { return x += rise; });
    run.template operator()<true>(n - releaseN, [] { return 1.0; });
    x = 1.0;
    run.template operator()<true>(n, [&] { return x -= fall; });
}

// A bell-like note: partials at the given ratios with falling amplitudes and shorter decays up
// the series; bright ones have a stretched upper series like a small chime.
void AddBell(Buffer& b, double start, double freq, double amp, double tau, double length, bool bright = false)
{
    if (bright)
    {
        const Partial ps[] = {{freq, amp, tau},
                              {freq * 2.01, amp * 0.45, tau * 0.6},
                              {freq * 3.98, amp * 0.18, tau * 0.3},
                              {freq * 5.4, amp * 0.06, tau * 0.18}};
        AddPartialGroup(b, start, ps, 0.003, length);
    }
    else
    {
        const Partial ps[] = {
            {freq, amp, tau}, {freq * 2.0, amp * 0.35, tau * 0.5}, {freq * 3.0, amp * 0.12, tau * 0.33}};
        AddPartialGroup(b, start, ps, 0.004, length);
    }
}

// The music's soft bell: a fundamental and a quiet octave.
void AddChime(Buffer& b, double start, double freq, double amp, double tau, double length)
{
    const Partial ps[] = {{freq, amp, tau}, {freq * 2.0, amp * 0.3, tau * 0.5}};
    AddPartialGroup(b, start, ps, 0.004, length);
}

// A plucked string at `freq`: brightness 0..1 sets how much of the noise burst's top is kept.
void AddPluck(Buffer& b, Noise& noise, double start, double freq, double amp, double length,
              double brightness, double damping)
{
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(b.Rate / freq)));
    std::vector<float> line(period);
    float lp = 0.0f;
    const float keep = static_cast<float>(std::clamp(brightness, 0.05, 1.0));
    for (float& v : line)
    {
        lp += keep * (noise.Next() - lp);
        v = lp;
    }
    // A string at rest has no offset: take the burst's mean out, or the note would ride on a
    // slowly fading DC step that thumps.
    float mean = 0.0f;
    for (float v : line)
        mean += v;
    mean /= static_cast<float>(line.size());
    for (float& v : line)
        v -= mean;
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(length * b.Rate);
    const std::size_t releaseN = std::min<std::size_t>(n / 2, static_cast<std::size_t>(0.03 * b.Rate));
    const float d = static_cast<float>(0.5 * damping);
    std::size_t j = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t next = j + 1 == period ? 0 : j + 1;
        const float out = line[j];
        line[j] = d * (line[j] + line[next]);
        j = next;
        double e = amp;
        if (i + releaseN >= n && releaseN > 0)
            e *= static_cast<double>(n - i) / static_cast<double>(releaseN);
        b.Add(first + i, static_cast<float>(out * e));
    }
}

// A sine that glides from f0 to f1 (exponentially), with attack and exponential decay.
void AddSweep(Buffer& b, double start, double f0, double f1, double amp, double attack, double tau,
              double length)
{
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(length * b.Rate);
    const std::size_t attackN = std::max<std::size_t>(1, static_cast<std::size_t>(attack * b.Rate));
    const double decay = std::exp(-1.0 / (tau * b.Rate));
    const double ratio = std::pow(f1 / f0, 1.0 / static_cast<double>(std::max<std::size_t>(1, n)));
    double f = f0;
    double phase = 0.0;
    double env = amp;
    for (std::size_t i = 0; i < n; ++i)
    {
        double e = env;
        if (i < attackN)
            e *= static_cast<double>(i) / static_cast<double>(attackN);
        else
            env *= decay;
        b.Add(first + i, static_cast<float>(std::sin(phase) * e));
        phase += 2.0 * Pi * f / b.Rate;
        if (phase > 2.0 * Pi) phase -= 2.0 * Pi;
        f *= ratio;
    }
}

// Band-passed noise whose centre glides from f0 to f1; the envelope rises over `rise` and falls
// to silence by `length`.
void AddWhoosh(Buffer& b, Noise& noise, double start, double f0, double f1, double amp, double rise,
               double length, double q = 0.7)
{
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(length * b.Rate);
    const std::size_t riseN = std::max<std::size_t>(1, static_cast<std::size_t>(rise * b.Rate));
    const double ratio = std::pow(f1 / f0, 1.0 / static_cast<double>(std::max<std::size_t>(1, n)));
    double fc = f0;
    double low = 0.0;
    double band = 0.0;
    const double damp = 1.0 / q;
    double f = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % 16 == 0) f = 2.0 * std::sin(Pi * std::min(fc, b.Rate / 6.0) / b.Rate);
        const double in = noise.Next();
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        double e;
        if (i < riseN)
            e = static_cast<double>(i) / static_cast<double>(riseN);
        else
        {
            const double t =
                static_cast<double>(i - riseN) / static_cast<double>(std::max<std::size_t>(1, n - riseN));
            e = (1.0 - t) * (1.0 - t);
        }
        b.Add(first + i, static_cast<float>(band * e * amp));
        fc *= ratio;
    }
}

// A short tick: 3 ms of noise over a high sine damped within a few tens of milliseconds.
void AddClick(Buffer& b, Noise& noise, double start, double freq, double amp)
{
    AddPartial(b, start, freq, amp, 0.0005, 0.012, 0.08);
    AddPartial(b, start, freq * 2.3, amp * 0.3, 0.0005, 0.006, 0.04);
    const std::size_t first = b.Index(start);
    const std::size_t n = static_cast<std::size_t>(0.003 * b.Rate);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double e = 1.0 - static_cast<double>(i) / static_cast<double>(n);
        b.Add(first + i, static_cast<float>(noise.Next() * amp * 0.35 * e));
    }
}

// Normalises to `peak` (of full scale), fades the ends when asked, and converts to 16 bits.
std::shared_ptr<const AudioClip> Finish(std::string_view name, Buffer& b, double peak, bool fades)
{
    if (fades)
    {
        const std::size_t in =
            std::min<std::size_t>(b.Data.size() / 4, static_cast<std::size_t>(0.002 * b.Rate));
        const std::size_t out =
            std::min<std::size_t>(b.Data.size() / 4, static_cast<std::size_t>(0.012 * b.Rate));
        for (std::size_t i = 0; i < in; ++i)
            b.Data[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (std::size_t i = 0; i < out; ++i)
            b.Data[b.Data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
    float max = 0.0f;
    for (float v : b.Data)
        max = std::max(max, std::abs(v));
    const float gain = max > 0.0f ? static_cast<float>(peak) / max * 32767.0f : 0.0f;
    std::vector<std::int16_t> pcm(b.Data.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
    {
        // The gain keeps every sample within full scale; the clamp only guards rounding.
        const float v = std::clamp(b.Data[i] * gain, -32767.0f, 32767.0f);
        pcm[i] = static_cast<std::int16_t>(v + std::copysign(0.5f, v));
    }
    return std::make_shared<const AudioClip>(std::string(name), b.Rate, 1, std::move(pcm));
}

// Notes of the C major pentatonic scale, by semitones above C4.
double Note(int semitonesFromC4)
{
    return 261.6256 * std::pow(2.0, semitonesFromC4 / 12.0);
}

// Arc lengths: High (length 1) sits highest, Low (3 or more) lowest.
constexpr int PitchHigh = 19; // G5
constexpr int PitchMid = 14;  // D5
constexpr int PitchLow = 7;   // G4

std::shared_ptr<const AudioClip> MakeMove(std::string_view name, int pitch, bool pull, std::uint32_t seed)
{
    Buffer b(SoundSynth::EffectRate, 0.55);
    Noise noise(seed);
    const double root = Note(pitch);
    const double fifth = root * 1.5;
    if (pull)
    {
        // Lifted out of the board: the note and then its fifth, with a little air rising.
        AddPluck(b, noise, 0.0, root, 0.8, 0.5, 0.55, 0.996);
        AddPluck(b, noise, 0.065, fifth, 0.55, 0.45, 0.5, 0.995);
        AddWhoosh(b, noise, 0.0, 500.0, 2200.0, 0.25, 0.05, 0.22);
    }
    else
    {
        // Laid down: the fifth falling to the note, rounder, with a soft body underneath.
        AddPluck(b, noise, 0.0, fifth, 0.6, 0.45, 0.45, 0.995);
        AddPluck(b, noise, 0.06, root, 0.85, 0.48, 0.4, 0.996);
        AddPartial(b, 0.06, root / 2.0, 0.25, 0.004, 0.08, 0.3);
    }
    return Finish(name, b, 0.8, true);
}

std::shared_ptr<const AudioClip> MakeHop(std::string_view name, int pitch, std::uint32_t seed)
{
    Buffer b(SoundSynth::EffectRate, 0.16);
    Noise noise(seed);
    AddClick(b, noise, 0.0, Note(pitch) * 2.0, 0.6);
    AddPartial(b, 0.0, Note(pitch), 0.5, 0.002, 0.035, 0.15);
    return Finish(name, b, 0.8, true);
}

std::shared_ptr<const AudioClip> MakeEffect(int index)
{
    const std::string_view name = SoundSynth::EffectNames[static_cast<std::size_t>(index)];
    const auto seed = static_cast<std::uint32_t>(0x51ed2701u + 7919u * static_cast<std::uint32_t>(index));
    Noise noise(seed);
    switch (index)
    {
    case 0: // GameStart: a board arrives; three rising chime notes.
    {
        Buffer b(SoundSynth::EffectRate, 1.3);
        const int notes[] = {0, 4, 7};
        for (int i = 0; i < 3; ++i)
            AddBell(b, 0.09 * i, Note(12 + notes[i]), 0.6, 0.45, 1.3 - 0.09 * i, true);
        AddWhoosh(b, noise, 0.0, 300.0, 1200.0, 0.15, 0.25, 0.6);
        return Finish(name, b, 0.8, true);
    }
    case 1: // WinBoard: a bright arpeggio up two octaves, ringing out.
    {
        Buffer b(SoundSynth::EffectRate, 2.2);
        const int notes[] = {0, 4, 7, 12, 16, 19};
        for (int i = 0; i < 6; ++i)
            AddBell(b, 0.085 * i, Note(12 + notes[i]), 0.55 + 0.05 * i, 0.7, 2.2 - 0.085 * i, true);
        AddPartial(b, 0.0, Note(0), 0.35, 0.02, 0.8, 2.0);
        AddPartial(b, 0.0, Note(7), 0.2, 0.03, 0.8, 2.0);
        return Finish(name, b, 0.8, true);
    }
    case 2: // NodeEnter: a soft rising pop.
    {
        Buffer b(SoundSynth::EffectRate, 0.18);
        AddSweep(b, 0.0, 330.0, 700.0, 0.8, 0.004, 0.05, 0.18);
        AddPartial(b, 0.0, 1400.0, 0.1, 0.002, 0.02, 0.08);
        return Finish(name, b, 0.8, true);
    }
    case 3: // NodeLeave: the same pop falling.
    {
        Buffer b(SoundSynth::EffectRate, 0.2);
        AddSweep(b, 0.0, 700.0, 300.0, 0.8, 0.004, 0.06, 0.2);
        return Finish(name, b, 0.8, true);
    }
    case 4:
        return MakeMove(name, PitchHigh, false, seed);
    case 5:
        return MakeMove(name, PitchHigh, true, seed);
    case 6:
        return MakeMove(name, PitchMid, true, seed);
    case 7:
        return MakeMove(name, PitchMid, false, seed);
    case 8:
        return MakeMove(name, PitchLow, true, seed);
    case 9:
        return MakeMove(name, PitchLow, false, seed);
    case 10:
        return MakeHop(name, PitchHigh, seed);
    case 11: // NodeRotate90: a node turns freely; a quick whoosh with a soft wooden knock.
    {
        Buffer b(SoundSynth::EffectRate, 0.34);
        AddWhoosh(b, noise, 0.0, 450.0, 1900.0, 1.0, 0.07, 0.3, 0.9);
        AddPartial(b, 0.0, Note(-5), 0.25, 0.003, 0.05, 0.2);
        return Finish(name, b, 0.8, true);
    }
    case 12: // InvalidRotate: a refused move; two soft low knocks, a half step apart.
    {
        Buffer b(SoundSynth::EffectRate, 0.32);
        AddSweep(b, 0.0, 210.0, 165.0, 0.9, 0.003, 0.05, 0.16);
        AddSweep(b, 0.095, 198.0, 155.0, 0.7, 0.003, 0.06, 0.2);
        AddClick(b, noise, 0.0, 900.0, 0.12);
        return Finish(name, b, 0.8, true);
    }
    case 13: // MenuSelect: a crisp click.
    {
        Buffer b(SoundSynth::EffectRate, 0.09);
        AddClick(b, noise, 0.0, 1760.0, 0.8);
        return Finish(name, b, 0.8, true);
    }
    case 14: // GameEnd: a board leaves; a falling whoosh and a low chime.
    {
        Buffer b(SoundSynth::EffectRate, 1.0);
        AddWhoosh(b, noise, 0.0, 2000.0, 280.0, 1.0, 0.12, 0.75, 0.8);
        AddBell(b, 0.12, Note(7), 0.35, 0.35, 0.85);
        AddBell(b, 0.12, Note(0), 0.3, 0.4, 0.85);
        return Finish(name, b, 0.8, true);
    }
    case 15: // LevelEnable: a short airy chime as the list reveals levels.
    {
        Buffer b(SoundSynth::EffectRate, 0.5);
        AddBell(b, 0.0, Note(28), 0.5, 0.18, 0.5, true);
        AddBell(b, 0.03, Note(24), 0.35, 0.2, 0.47, true);
        return Finish(name, b, 0.8, true);
    }
    case 16:
        return MakeHop(name, PitchMid, seed);
    case 17:
        return MakeHop(name, PitchLow, seed);
    default:
        return nullptr;
    }
}

// A pad chord of four voices: the bass with a soft octave above it, the others pure, all fading
// in over `attack` (an S-curve) and out over `release` after `hold`; the five recurrences run
// side by side.
void AddPadChord(Buffer& b, double start, const double (&freqs)[4], const double (&amps)[4], double attack,
                 double hold, double release)
{
    constexpr std::size_t G = 5;
    const double f[G] = {freqs[0], freqs[0] * 2.0, freqs[1], freqs[2], freqs[3]};
    double a[G] = {amps[0], amps[0] * 0.3, amps[1], amps[2], amps[3]};
    const double noDecay[G] = {};
    OscillatorBank<G> bank;
    for (std::size_t p = 0; p < G; ++p)
        bank.Tune(p, f[p], b.Rate);
    const std::size_t first = b.Index(start);
    const std::size_t attackN = std::max<std::size_t>(1, static_cast<std::size_t>(attack * b.Rate));
    const std::size_t holdN = static_cast<std::size_t>(hold * b.Rate);
    const std::size_t releaseN = std::max<std::size_t>(1, static_cast<std::size_t>(release * b.Rate));
    const std::size_t n = attackN + holdN + releaseN;
    const std::size_t size = b.Data.size();
    std::size_t i = 0;
    // Three segments (rise, hold, fall), each a plain loop; writes past the end wrap round.
    const auto run = [&](std::size_t end, auto&& envelope)
    {
        for (; i < end; ++i)
        {
            const double sum = bank.template Step<false>(a, noDecay);
            std::size_t j = first + i;
            if (j >= size) j %= size;
            b.Data[j] += static_cast<float>(sum * envelope());
        }
    };
    const auto smooth = [](double x) { return x * x * (3.0 - 2.0 * x); };
    const double rise = 1.0 / static_cast<double>(attackN);
    const double fall = 1.0 / static_cast<double>(releaseN);
    double x = 0.0;
    run(attackN,
        [&]
        {
            x += rise;
            return smooth(x);
        });
    run(attackN + holdN, [&] { return 1.0; });
    x = 1.0;
    run(n,
        [&]
        {
            x -= fall;
            return smooth(x);
        });
}

std::shared_ptr<const AudioClip> MakeMusic(int index)
{
    const std::string_view name = SoundSynth::MusicNames[static_cast<std::size_t>(index)];
    const double length = SoundSynth::MusicLengths[index];
    // Four chords of six seconds make one 24-second cycle of the pad, repeated to the length.
    // Chords as semitones from C3 (bass first).
    static constexpr int Progressions[2][4][4] = {
        {{0, 7, 16, 23}, {-3, 7, 12, 16}, {-7, 9, 12, 16}, {-5, 7, 14, 19}}, // Cmaj7 Am7 Fmaj7 G6
        {{-3, 7, 12, 19}, {-7, 5, 12, 16}, {0, 7, 14, 16}, {-5, 9, 14, 19}}, // Am Fmaj7 Cadd9 G6sus
    };
    constexpr double ChordTime = 6.0;
    constexpr double Cycle = 4 * ChordTime;

    Buffer cycle(SoundSynth::MusicRate, Cycle, true);
    for (int c = 0; c < 4; ++c)
    {
        double freqs[4];
        for (int v = 0; v < 4; ++v)
            freqs[v] = 130.8128 * std::pow(2.0, Progressions[index][c][v] / 12.0);
        AddPadChord(cycle, c * ChordTime, freqs, {0.5, 0.3, 0.3, 0.3}, 2.2, ChordTime - 2.2, 3.0);
    }

    Buffer b(SoundSynth::MusicRate, length, true);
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
    Noise noise(0xa5a5u + static_cast<std::uint32_t>(index) * 131u);
    double t = 1.5;
    int last = 3;
    while (t < length)
    {
        // Walk the scale by small steps so the line sounds like a melody rather than dice.
        const int step = static_cast<int>(noise.NextInt(5)) - 2;
        last = std::clamp(last + step, 0, 7);
        AddChime(b, t, Note(Scale[last]), 0.16, 0.75, 1.8);
        if (noise.NextInt(3) == 0) AddChime(b, t + 0.25, Note(Scale[std::max(0, last - 2)]), 0.08, 0.6, 1.5);
        t += 1.5 * static_cast<double>(1 + noise.NextInt(3));
    }
    return Finish(name, b, 0.45, false);
}

} // namespace

std::shared_ptr<const AudioClip> SoundSynth::Effect(int index)
{
    if (index < 0 || index >= EffectCount) return nullptr;
    return MakeEffect(index);
}

std::shared_ptr<const AudioClip> SoundSynth::Music(int index)
{
    if (index < 0 || index >= MusicCount) return nullptr;
    return MakeMusic(index);
}

std::vector<std::shared_ptr<const AudioClip>> SoundSynth::AllEffects()
{
    std::vector<std::shared_ptr<const AudioClip>> clips;
    clips.reserve(EffectCount);
    for (int i = 0; i < EffectCount; ++i)
        clips.push_back(Effect(i));
    return clips;
}

std::vector<std::shared_ptr<const AudioClip>> SoundSynth::AllMusic()
{
    std::vector<std::shared_ptr<const AudioClip>> clips;
    clips.reserve(MusicCount);
    for (int i = 0; i < MusicCount; ++i)
        clips.push_back(Music(i));
    return clips;
}

} // namespace engine
