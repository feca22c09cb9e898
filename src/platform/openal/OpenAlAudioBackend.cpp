/*
 * Plays engine voices through one OpenAL context, which Open makes current before the constructor
 * runs. Start turns a request into a voice with a buffer from BufferFor and a source from
 * TakeSource; Stop, Update and the taking of a busy source all end a voice through Release, which
 * returns its source to _freeSources. The clip id links _voices, _buffers and _forgotten, so a
 * buffer still in use outlives Forget until its last voice is released. A voice that ends by
 * itself holds its source until Update notices.
 */
#include "platform/openal/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define QUORLET_QUIET_AUDIO_OPEN 1
#endif

namespace platform::openal
{
namespace
{

ALCdevice* Device(void* p)
{
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p)
{
    return static_cast<ALCcontext*>(p);
}

// Opens the device with the process's standard error sent to a scratch file. On a machine with
// no sound card the sound libraries below OpenAL (ALSA, OpenAL Soft's own log) write a dozen lines
// about each driver they tried; the game says it once, in its own words. When a device does
// open, what they wrote is passed on, since it may matter then.
ALCdevice* QuietOpen(const char* deviceName)
{
#if defined(QUORLET_QUIET_AUDIO_OPEN)
    // Text already buffered must reach the real stderr before the descriptor is redirected, or it
    // would land in the scratch file.
    std::fflush(stderr);
    std::FILE* scratch = std::tmpfile();
    const int saved = scratch != nullptr ? ::dup(STDERR_FILENO) : -1;
    // A missing scratch file leaves saved at -1, so fileno is not reached with a null pointer. Any
    // failure here falls back to a plain, noisy open.
    if (saved < 0 || ::dup2(::fileno(scratch), STDERR_FILENO) < 0)
    {
        if (saved >= 0) ::close(saved);
        if (scratch != nullptr) std::fclose(scratch);
        return alcOpenDevice(deviceName);
    }
    ALCdevice* device = alcOpenDevice(deviceName);
    // Flushed while the descriptor still points at the scratch file; afterwards the buffered text
    // would go to the terminal.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    if (device != nullptr)
    {
        // Bounded: a talkative driver cannot flood the terminal from here.
        char buffer[4096];
        // The redirected descriptor shares its file position with scratch, which therefore stands
        // at the end of what was written.
        std::rewind(scratch);
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, scratch);
        if (n > 0) std::fwrite(buffer, 1, n, stderr);
    }
    std::fclose(scratch);
    return device;
#else
    return alcOpenDevice(deviceName);
#endif
}

} // namespace

Base::Result<std::unique_ptr<OpenAlAudioBackend>> OpenAlAudioBackend::Open(const char* deviceName)
{
    using Opened = Base::Result<std::unique_ptr<OpenAlAudioBackend>>;
    ALCdevice* device = QuietOpen(deviceName);
    if (device == nullptr)
        return Opened::Fail("no sound device could be opened; the game runs without sound");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        // The context belongs to the device, so it goes first.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return Opened::Fail("the sound device gave no audio context; the game runs without sound");
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return Opened::Ok(
        std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, name ? name : "")));
}

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context, std::string deviceName)
    : _device(device), _context(context), _deviceName(std::move(deviceName))
{
    // AL calls act on the current context, so this relies on Open having made it current.
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudioBackend::~OpenAlAudioBackend()
{
    // The deletions below must act on this backend's context, whichever one was current before.
    alcMakeContextCurrent(Context(_context));
    for (auto& [id, voice] : _voices)
    {
        alSourceStop(voice.source);
        // OpenAL refuses to delete a buffer that is still attached to a source, so each source
        // lets go of its buffer first.
        alSourcei(voice.source, AL_BUFFER, 0);
        // Busy sources join the idle ones, so the single loop below deletes both kinds.
        _freeSources.push_back(voice.source);
    }
    _voices.clear();
    for (unsigned source : _freeSources)
        alDeleteSources(1, &source);
    for (auto& [clip, buffer] : _buffers)
        alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
}

// Returns the clip's cached buffer or uploads its samples now; 0 means it cannot be played.
// Failures are not cached, so a later Start with the same clip tries again.
unsigned OpenAlAudioBackend::BufferFor(const engine::AudioClip& clip)
{
    auto it = _buffers.find(clip.Id());
    if (it != _buffers.end()) return it->second;
    if (clip.Channels() < 1 || clip.Channels() > 2 || clip.Frames() == 0 || clip.SampleRate() <= 0) return 0;
    ALuint buffer = 0;
    // Clears an error left by an earlier call, so that the check below speaks for alGenBuffers
    // alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // A frame holds one 16-bit sample per channel: 1000 stereo frames make 1000 * 2 * 2 = 4000
    // bytes.
    const auto bytes = static_cast<ALsizei>(clip.Frames() * static_cast<std::size_t>(clip.Channels()) *
                                            sizeof(std::int16_t));
    alBufferData(buffer, format, clip.Samples().data(), bytes, clip.SampleRate());
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.emplace(clip.Id(), buffer);
    return buffer;
}

// Tries an idle source, then a new one, then the source of a playing one-shot. Returns 0 when only
// looping voices are left to take from.
unsigned OpenAlAudioBackend::TakeSource()
{
    if (!_freeSources.empty())
    {
        const unsigned source = _freeSources.back();
        _freeSources.pop_back();
        return source;
    }
    // The count only grows, because sources are reused and not deleted before the destructor. If
    // OpenAL refuses a source below the limit, the search goes on with the busy voices.
    if (_sourceCount < MaxSources)
    {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR)
        {
            ++_sourceCount;
            return source;
        }
    }
    // All sources busy: the oldest one-shot voice gives its source up.
    auto oldest = _voices.end();
    for (auto it = _voices.begin(); it != _voices.end(); ++it)
        if (!it->second.loop && (oldest == _voices.end() || it->second.order < oldest->second.order))
            oldest = it;
    if (oldest == _voices.end()) return 0;
    // Release pushes the freed source onto the end of _freeSources, which is why back() is the one
    // just taken.
    Release(oldest);
    const unsigned source = _freeSources.back();
    _freeSources.pop_back();
    return source;
}

void OpenAlAudioBackend::Release(std::map<engine::VoiceId, Voice>::iterator it)
{
    // Copied out because the erase below invalidates the iterator.
    const unsigned source = it->second.source;
    const std::uint64_t clip = it->second.clip;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    _freeSources.push_back(source);
    _voices.erase(it);

    // A forgotten clip's buffer goes with its last voice.
    auto forgotten = std::find(_forgotten.begin(), _forgotten.end(), clip);
    if (forgotten == _forgotten.end()) return;
    // Another voice still plays this clip, so the buffer and the _forgotten entry wait for that
    // voice's Release.
    for (const auto& [id, voice] : _voices)
        if (voice.clip == clip) return;
    auto buffer = _buffers.find(clip);
    if (buffer != _buffers.end())
    {
        alDeleteBuffers(1, &buffer->second);
        _buffers.erase(buffer);
    }
    _forgotten.erase(forgotten);
}

engine::VoiceId OpenAlAudioBackend::Start(const engine::VoiceStart& voice)
{
    // The id is spent before anything can fail, so a silent voice has one too. It gets no entry in
    // _voices, and the other methods ignore it.
    const engine::VoiceId id = _nextId++;
    if (_nextId == engine::NoVoice) _nextId = 1;
    if (!voice.Clip) return id;
    alcMakeContextCurrent(Context(_context));
    const unsigned buffer = BufferFor(*voice.Clip);
    if (buffer == 0) return id;
    const unsigned source = TakeSource();
    if (source == 0) return id;

    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, voice.Loop ? AL_TRUE : AL_FALSE);
    // A position of zero relative to the listener keeps the sound centred and free of distance
    // effects.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_GAIN, std::clamp(voice.Volume, 0.0f, 1.0f));
    const double length = voice.Clip->Length();
    double offset = voice.Offset > 0.0 ? voice.Offset : 0.0;
    // An offset past the end wraps for a loop and restarts a one-shot: with a 3 second clip, 7.5
    // becomes 1.5 when looping and 0 otherwise.
    if (offset >= length) offset = voice.Loop && length > 0.0 ? std::fmod(offset, length) : 0.0;
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(source);
    // Started during a pause (a component played a sound while the game stands still): it waits
    // with the others.
    if (_paused) alSourcePause(source);

    // The shared pointer keeps the clip alive as long as the voice, and the rising order number
    // lets TakeSource find the oldest.
    _voices.emplace(id, Voice{source, voice.Clip->Id(), voice.Loop, _order++, voice.Clip});
    return id;
}

void OpenAlAudioBackend::SetVolume(engine::VoiceId voice, float volume)
{
    auto it = _voices.find(voice);
    if (it != _voices.end()) alSourcef(it->second.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudioBackend::Stop(engine::VoiceId voice)
{
    auto it = _voices.find(voice);
    if (it != _voices.end()) Release(it);
}

bool OpenAlAudioBackend::IsPlaying(engine::VoiceId voice) const
{
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A paused voice counts as playing, so callers that drop finished voices keep it through a
    // pause.
    return state == AL_PLAYING || state == AL_INITIAL || state == AL_PAUSED;
}

void OpenAlAudioBackend::SetPaused(bool paused)
{
    if (paused == _paused) return;
    _paused = paused;
    alcMakeContextCurrent(Context(_context));
    for (const auto& [id, voice] : _voices)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // Only sources that are playing get paused, and only paused ones resume. Playing a stopped
        // source would start a finished sound again from its beginning.
        if (paused && state == AL_PLAYING) alSourcePause(voice.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(voice.source);
    }
}

void OpenAlAudioBackend::Update(double /*time*/)
{
    // Hand the sources of finished one-shot voices back to the pool.
    for (auto it = _voices.begin(); it != _voices.end();)
    {
        // If the query fails, this starting value keeps the voice instead of releasing it.
        ALint state = AL_PLAYING;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // Taken before Release erases the current entry; erasing from a map leaves the other
        // iterators valid.
        auto next = std::next(it);
        if (state == AL_STOPPED) Release(it);
        it = next;
    }
}

void OpenAlAudioBackend::Forget(const engine::AudioClip& clip)
{
    if (_buffers.count(clip.Id()) == 0) return;
    for (const auto& [id, voice] : _voices)
        if (voice.clip == clip.Id())
        {
            // A clip can be forgotten repeatedly while it plays, but Release removes one entry, so
            // it is listed once.
            if (std::find(_forgotten.begin(), _forgotten.end(), clip.Id()) == _forgotten.end())
                _forgotten.push_back(clip.Id());
            return;
        }
    // No voice uses the buffer any more, so it can go at once.
    alDeleteBuffers(1, &_buffers[clip.Id()]);
    _buffers.erase(clip.Id());
}

} // namespace platform::openal
