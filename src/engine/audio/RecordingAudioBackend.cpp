/*
 * Records voices instead of playing them: Start appends an entry, and the other calls look it up
 * by id and update or read it.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine
{

VoiceId RecordingAudioBackend::Start(const VoiceStart& voice)
{
    // Dropping the oldest tenth at once, 10000 voices, spares each later Start from shifting the
    // whole list.
    if (_voices.size() >= MaxRecorded)
        _voices.erase(_voices.begin(), _voices.begin() + static_cast<std::ptrdiff_t>(MaxRecorded / 10));
    Voice v;
    v.Id = _next++;
    if (_next == NoVoice) _next = 1;
    v.Clip = voice.Clip ? voice.Clip->Name() : std::string();
    v.StartVolume = v.Volume = voice.Volume;
    v.Loop = voice.Loop;
    v.Offset = voice.Offset;
    v.StartTime = voice.Time;
    // Without this, a Stop before the next Update could record a stop time earlier than the start.
    _now = std::max(_now, voice.Time);
    _voices.push_back(std::move(v));
    return _voices.back().Id;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) const
{
    return FindIn(_voices, voice);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (Voice* v = FindMutable(voice))
    {
        v->Volume = volume;
        ++v->VolumeChanges;
    }
}

void RecordingAudioBackend::Stop(VoiceId voice)
{
    // Only the first stop sets the time; repeated stops and unknown ids change nothing.
    if (Voice* v = FindMutable(voice); v && v->StopTime < 0.0) v->StopTime = _now;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const
{
    const Voice* v = Find(voice);
    return v && v->StopTime < 0.0;
}

} // namespace engine
