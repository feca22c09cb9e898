/*
 * Passes a source's calls on to its AudioSystem and derives the clip position from that system's
 * clock.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void AudioSource::SetVolume(float volume)
{
    // NaN would pass through clamp, so non-finite volumes become silence.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_system && _state == State::Playing) _system->SetVolume(*this);
}

void AudioSource::Play()
{
    if (_system) _system->Play(*this);
}

void AudioSource::Stop()
{
    if (_system)
        _system->Stop(*this);
    else
        _state = State::Stopped;
}

double AudioSource::Time() const
{
    if (_state != State::Playing || !Clip || !_system) return 0.0;
    const double length = Clip->Length();
    double t = _offset + (_system->Now() - _startedAt);
    if (length <= 0.0) return 0.0;
    // In a 4-second clip, offset 1 plus 5 seconds elapsed gives 2 when looping, otherwise 4.
    if (Loop) t = std::fmod(t, length);
    return std::min(t, length);
}

} // namespace engine
