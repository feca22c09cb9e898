#pragma once
// The audio backend of the browser build: the OpenAL backend behind a gate that waits for the
// browser to let sound out.
//
// Browsers keep a page's audio output suspended until the player first touches, clicks or
// presses a key. Sounds started before that would be scheduled on a clock that is not running
// and come out at the wrong place, or not at all, so the gate holds them: a voice started while
// the output is not running is kept (volume changes and stops included) and started on the
// device in the first Update after the output runs, at the offset it was asked to start at. The
// music therefore begins where the game meant it to begin, on the first touch. A held one-shot
// sound whose clip would have ended by then is dropped: it belonged to a moment that has gone.
// Voices that were already on the device are left to it.
//
// The device itself can be opened late (OpenDevice): making the page's audio context takes a
// good part of a phone's start, and nothing can be heard before the first touch anyway. Until
// then every voice is held as above; a device that will not open drops them from then on.

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::web
{

class GestureGatedAudio final : public engine::AudioBackend
{
public:
    // What a held voice became when the gate opened.
    struct Released
    {
        std::string Clip;
        double Offset = 0.0;
        bool Loop = false;
        bool Dropped = false; // a one-shot that would have ended
    };

    // `running` says whether the output plays now; `released` hears the held voices when the
    // gate opens (the test hook logs them).
    GestureGatedAudio(std::unique_ptr<engine::AudioBackend> device, std::function<bool()> running,
                      std::function<void(const std::vector<Released>&)> released = {});
    // A device opened by OpenDevice through `open` (null when it cannot be opened), named `name`
    // until then.
    using Opener = std::function<std::unique_ptr<engine::AudioBackend>()>;
    GestureGatedAudio(Opener open, std::string name, std::function<bool()> running,
                      std::function<void(const std::vector<Released>&)> released = {});

    // Opens the device when it is still to be opened; true when there is one.
    bool OpenDevice();

    std::string_view Name() const override { return _device ? _device->Name() : std::string_view(_name); }
    engine::VoiceId Start(const engine::VoiceStart& voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void Update(double time) override;
    void SetPaused(bool paused) override;
    void Forget(const engine::AudioClip& clip) override
    {
        if (_device) _device->Forget(clip);
    }

    std::size_t Held() const { return _held.size(); }

private:
    std::unique_ptr<engine::AudioBackend> _device;
    Opener _open;      // the device still to be opened
    std::string _name; // its name meanwhile
    bool _paused = false;
    std::function<bool()> _running;
    std::function<void(const std::vector<Released>&)> _released;
    std::map<engine::VoiceId, engine::VoiceStart> _held;  // our id -> the voice as asked for
    std::map<engine::VoiceId, engine::VoiceId> _onDevice; // our id -> the device's id
    engine::VoiceId _nextId = 1;
};

} // namespace platform::web
