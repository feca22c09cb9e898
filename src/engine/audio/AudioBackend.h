#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine
{

// One playing sound as the backend sees it. The audio system decides when a voice starts
// (after its source's delay), how loud it is and when it stops; the backend only makes sound.
struct VoiceStart
{
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.0f; // 0..1
    bool Loop = false;
    double Offset = 0.0; // seconds into the clip where playing begins
    double Time = 0.0;   // the engine's unscaled time at which the voice starts
};

using VoiceId = std::uint32_t;
constexpr VoiceId NoVoice = 0;

// Where sound goes: a device (OpenAL on desktop and web), or nowhere but a record (tests,
// headless runs). All calls come from the main thread.
//
// A backend that cannot play (no device) still accepts every call and returns ids; the game
// never checks. Clips stay alive while a voice of theirs plays (the shared pointer in
// VoiceStart); a backend that caches device buffers per clip keys them by AudioClip::Id and
// may drop the cache in Forget.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;

    // Starts a voice now; returns its id (never NoVoice).
    virtual VoiceId Start(const VoiceStart& voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Stops a voice; unknown or finished ids are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Whether the voice is still making sound. The audio system ends one-shot sources by its
    // own clock as well, so a backend may answer true until Stop.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Once per frame, at its start, with the engine's unscaled time.
    virtual void Update(double /*time*/) {}
    // Holds every voice where it is (the game is paused: its window or page is hidden or lost
    // the focus) or lets them go on from there. The engine's clock stands still meanwhile.
    virtual void SetPaused(bool /*paused*/) {}
    // The clip will not be played again; cached device data may go.
    virtual void Forget(const AudioClip& /*clip*/) {}
};

} // namespace engine
