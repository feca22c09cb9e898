/*
 * Holds PCM samples under an id unique within the process and measures their length and level. The
 * constructor forces a positive rate and channel count, so Length can divide unchecked.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace engine
{

namespace
{
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 44100),
      _channels(channels > 0 ? channels : 1), _samples(std::move(samples)), _id(g_nextClipId.fetch_add(1))
{
    // A trailing partial frame cannot be played; drop it.
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
}

double AudioClip::Length() const
{
    // Frames, not samples, are counted: 44100 stereo samples at 44100 Hz are 22050 frames, or 0.5
    // seconds.
    return static_cast<double>(Frames()) / static_cast<double>(_sampleRate);
}

double AudioClip::Peak() const
{
    int peak = 0;
    for (std::int16_t s : _samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<double>(peak) / 32768.0;
}

double AudioClip::Rms() const
{
    if (_samples.empty()) return 0.0;
    double sum = 0.0;
    for (std::int16_t s : _samples)
    {
        const double v = static_cast<double>(s) / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(_samples.size()));
}

} // namespace engine
