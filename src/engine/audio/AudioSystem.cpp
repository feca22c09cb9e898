#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine
{

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend))
{
    if (!_backend) _backend = std::make_unique<RecordingAudioBackend>();
}

AudioSystem::~AudioSystem()
{
    StopAll();
    // Sources the game still holds must not reach back into a system that is gone.
    for (const auto& weak : _all)
        if (const auto source = weak.lock()) source->_system = nullptr;
}

std::shared_ptr<AudioSource> AudioSystem::CreateSource()
{
    std::shared_ptr<AudioSource> source(new AudioSource(this));
    // Forget sources nobody holds any more, so the list stays as small as what is alive.
    std::erase_if(_all, [](const auto& w) { return w.expired(); });
    _all.push_back(source);
    return source;
}

std::shared_ptr<AudioSource> AudioSystem::PlayClip(std::shared_ptr<const AudioClip> clip, float volume,
                                                   double delay, bool loop, double startTime)
{
    auto source = CreateSource();
    source->Clip = std::move(clip);
    source->SetVolume(volume);
    source->Delay = delay;
    source->Loop = loop;
    source->StartTime = startTime;
    source->Play();
    return source;
}

void AudioSystem::Play(AudioSource& source)
{
    Stop(source);
    if (!source.Clip || source.Clip->Frames() == 0) return;
    const auto it =
        std::find_if(_all.begin(), _all.end(), [&](const auto& w) { return w.lock().get() == &source; });
    if (it == _all.end()) return;
    _active.push_back(it->lock());
    const double delay = std::isfinite(source.Delay) ? source.Delay : 0.0;
    if (delay > 0.0)
    {
        source._state = AudioSource::State::Waiting;
        source._waitLeft = delay;
    }
    else
    {
        StartVoice(source);
    }
}

void AudioSystem::StartVoice(AudioSource& source)
{
    const double length = source.Clip->Length();
    double offset = std::isfinite(source.StartTime) ? std::max(0.0, source.StartTime) : 0.0;
    if (source.Loop && length > 0.0)
        offset = std::fmod(offset, length);
    else
        offset = std::min(offset, length);

    VoiceStart start;
    start.Clip = source.Clip;
    start.Volume = source._volume;
    start.Loop = source.Loop;
    start.Offset = offset;
    start.Time = _now;
    source._state = AudioSource::State::Playing;
    source._startedAt = _now;
    source._offset = offset;
    source._voice = _backend->Start(start);
    if (_onStart) _onStart(source, start);
}

void AudioSystem::Stop(AudioSource& source)
{
    if (source._state == AudioSource::State::Playing) _backend->Stop(source._voice);
    source._state = AudioSource::State::Stopped;
    source._voice = NoVoice;
    std::erase_if(_active, [&](const auto& s) { return s.get() == &source; });
}

void AudioSystem::SetVolume(AudioSource& source)
{
    _backend->SetVolume(source._voice, source._volume);
}

void AudioSystem::StopAll()
{
    const auto active = _active;
    for (const auto& s : active)
        Stop(*s);
}

void AudioSystem::SetPaused(bool paused)
{
    if (paused == _paused) return;
    _paused = paused;
    _backend->SetPaused(paused);
}

void AudioSystem::Update(double time)
{
    const double dt = std::max(0.0, time - _now);
    _now = std::max(_now, time);
    // The backend learns the time first, so voices started or stopped below carry it.
    _backend->Update(_now);

    // Work on a copy: starting a voice calls the listener, which may play further sounds. The
    // copy's storage is taken from the previous frame (a nested call simply finds none).
    std::vector<std::shared_ptr<AudioSource>> active;
    active.swap(_updateScratch);
    active.assign(_active.begin(), _active.end());
    for (const auto& s : active)
    {
        switch (s->_state)
        {
        case AudioSource::State::Waiting:
            s->_waitLeft -= dt;
            if (s->_waitLeft <= 1e-9) StartVoice(*s);
            break;
        case AudioSource::State::Playing:
            if (!s->Loop && _now - s->_startedAt >= s->Clip->Length() - s->_offset) Stop(*s);
            break;
        case AudioSource::State::Stopped:
            break;
        }
    }
    active.clear();
    _updateScratch.swap(active);
}

} // namespace engine
