#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// How the building blocks work
//
//  - Partials: a sine from a two-term recurrence, s[n+1] = 2cos(w) s[n] - s[n-1], with its
//    envelope run in three plain loops (attack ramp, decay, release ramp).
//  - Bell and chime: a few partials that start together, computed side by side in one
//    oscillator bank; the warm ones use harmonic partials, the bright chimes a slightly
//    stretched series.
//  - Pluck: a Karplus-Strong string (a noise burst circulating in a delay line one period long,
//    averaged each pass), which gives a natural plucked decay at any pitch.
//  - Sweep: a sine whose pitch glides exponentially.
//  - Whoosh: white noise through a state-variable band-pass whose centre sweeps.
//  - Click: a very short noise tick over a quickly damped high sine.
//  - Pad chord: five unchanging sines (four voices and the bass's octave) under an S-curve
//    envelope.

namespace engine
{

namespace
{

constexpr double Pi = std::numbers::pi;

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
void AddPartialGroup(SoundSynth::Buffer& b, double start, const Partial (&ps)[G], double attack,
                     double length)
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

} // namespace

SoundSynth::Buffer::Buffer(int rate, double seconds, bool wrap)
    : Rate(rate), Data(static_cast<std::size_t>(std::max(1.0, seconds * rate)), 0.0f), Wrap(wrap)
{
}

std::size_t SoundSynth::Buffer::Index(double seconds) const
{
    return static_cast<std::size_t>(std::max(0.0, seconds) * Rate);
}

// One sine partial: linear attack, then exponential decay with time constant `tau`, cut off after
// `length` seconds (or once it has decayed below -60 dB) with a short release so the cut does
// not click.
void SoundSynth::AddPartial(Buffer& b, double start, double freq, double amp, double attack, double tau,
                            double length)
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

// A bell-like note: partials at the given ratios with falling amplitudes and shorter decays up
// the series; bright ones have a stretched upper series like a small chime.
void SoundSynth::AddBell(Buffer& b, double start, double freq, double amp, double tau, double length,
                         bool bright)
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
void SoundSynth::AddChime(Buffer& b, double start, double freq, double amp, double tau, double length)
{
    const Partial ps[] = {{freq, amp, tau}, {freq * 2.0, amp * 0.3, tau * 0.5}};
    AddPartialGroup(b, start, ps, 0.004, length);
}

// A plucked string at `freq`: brightness 0..1 sets how much of the noise burst's top is kept.
void SoundSynth::AddPluck(Buffer& b, Noise& noise, double start, double freq, double amp, double length,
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
void SoundSynth::AddSweep(Buffer& b, double start, double f0, double f1, double amp, double attack,
                          double tau, double length)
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
void SoundSynth::AddWhoosh(Buffer& b, Noise& noise, double start, double f0, double f1, double amp,
                           double rise, double length, double q)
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
void SoundSynth::AddClick(Buffer& b, Noise& noise, double start, double freq, double amp)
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
std::shared_ptr<const AudioClip> SoundSynth::Finish(std::string_view name, Buffer& b, double peak, bool fades)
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
double SoundSynth::Note(int semitonesFromC4)
{
    return 261.6256 * std::pow(2.0, semitonesFromC4 / 12.0);
}

// A pad chord of four voices: the bass with a soft octave above it, the others pure, all fading
// in over `attack` (an S-curve) and out over `release` after `hold`; the five recurrences run
// side by side.
void SoundSynth::AddPadChord(Buffer& b, double start, const double (&freqs)[4], const double (&amps)[4],
                             double attack, double hold, double release)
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

} // namespace engine
