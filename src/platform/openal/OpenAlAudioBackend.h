#pragma once
// The engine's audio backend on an OpenAL device (OpenAL Soft on the desktop, Emscripten's
// Web Audio implementation in the browser).
//
// Clips are uploaded to a device buffer the first time they play and kept, keyed by clip id,
// until the engine forgets them. Every voice is one OpenAL source; stopped sources go back to a
// pool. OpenAL caps the number of sources, so the backend keeps at most MaxSources: when all
// are busy a new voice takes the source of the oldest one-shot voice (looping music is never
// taken). A voice that cannot get a source at all still gets an id and simply stays silent.

#include "base/Result.h"
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::openal
{

class OpenAlAudioBackend final : public engine::AudioBackend
{
public:
    static constexpr int MaxSources = 32;

    // Opens the default device (or the named one). Fails when no device opens or no context can
    // be made on it, saying why in one line for the log.
    static Base::Result<std::unique_ptr<OpenAlAudioBackend>> Open(const char* deviceName = nullptr);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    std::string_view Name() const override { return "openal"; }
    engine::VoiceId Start(const engine::VoiceStart& voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void Update(double time) override;
    // Pauses the sources of every voice where they are, and plays them on from there.
    void SetPaused(bool paused) override;
    void Forget(const engine::AudioClip& clip) override;

    // The device's name as OpenAL reports it.
    const std::string& DeviceName() const { return _deviceName; }
    // Voices holding a source right now.
    std::size_t ActiveVoices() const { return _voices.size(); }

private:
    struct Voice
    {
        unsigned source = 0;
        std::uint64_t clip = 0;
        bool loop = false;
        std::uint64_t order = 0; // start order, for taking the oldest
        std::shared_ptr<const engine::AudioClip> keepAlive;
    };

    OpenAlAudioBackend(void* device, void* context, std::string deviceName);
    unsigned BufferFor(const engine::AudioClip& clip);
    unsigned TakeSource();
    void Release(std::map<engine::VoiceId, Voice>::iterator it);

    void* _device;  // ALCdevice*
    void* _context; // ALCcontext*
    std::string _deviceName;
    std::unordered_map<std::uint64_t, unsigned> _buffers;
    std::vector<std::uint64_t> _forgotten; // clips to drop once their last voice ends
    std::vector<unsigned> _freeSources;
    int _sourceCount = 0;
    std::map<engine::VoiceId, Voice> _voices;
    engine::VoiceId _nextId = 1;
    std::uint64_t _order = 0;
    bool _paused = false;
};

} // namespace platform::openal
