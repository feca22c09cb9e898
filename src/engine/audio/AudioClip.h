#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// A sound held in memory as 16-bit PCM, interleaved when it has more than one channel.
// Clips are shared (std::shared_ptr<const AudioClip>) between the sources that play them and
// the backend that may upload them to a device; Id tells backends which clip they have cached.
class AudioClip
{
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    std::size_t Frames() const
    {
        return _channels > 0 ? _samples.size() / static_cast<std::size_t>(_channels) : 0;
    }
    // Seconds.
    double Length() const;
    std::uint64_t Id() const { return _id; }

    // Largest absolute sample as a fraction of full scale (0..1).
    double Peak() const;
    // Root mean square level as a fraction of full scale.
    double Rms() const;

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
    std::uint64_t _id;
};

} // namespace engine
