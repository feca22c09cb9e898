#pragma once

#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine
{

// The null backend: plays nothing and remembers what would have been heard, for tests and
// headless runs (and as the fallback when no sound device opens).
class RecordingAudioBackend final : public AudioBackend
{
public:
    struct Voice
    {
        VoiceId Id = NoVoice;
        std::string Clip;
        float StartVolume = 0.0f;
        float Volume = 0.0f; // latest
        bool Loop = false;
        double Offset = 0.0;
        double StartTime = 0.0;
        double StopTime = -1.0; // -1 while playing
        int VolumeChanges = 0;
    };

    // At most this many voices are remembered; older ones are forgotten first, so a long run
    // does not grow without end.
    static constexpr std::size_t MaxRecorded = 100000;

    std::string_view Name() const override { return "null"; }
    VoiceId Start(const VoiceStart& voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(double time) override { _now = time; }

    // Every voice started, oldest first.
    const std::vector<Voice>& Voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;
    void Clear() { _voices.clear(); }

private:
    // Ids grow, so the list is sorted by id.
    template <class List> static auto FindIn(List& voices, VoiceId voice) -> decltype(&voices.front())
    {
        const auto it = std::lower_bound(voices.begin(), voices.end(), voice,
                                         [](const Voice& v, VoiceId id) { return v.Id < id; });
        return it != voices.end() && it->Id == voice ? &*it : nullptr;
    }
    Voice* FindMutable(VoiceId voice) { return FindIn(_voices, voice); }

    std::vector<Voice> _voices;
    VoiceId _next = 1;
    double _now = 0.0;
};

} // namespace engine
