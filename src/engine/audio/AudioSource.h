#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine
{

class AudioSystem;

// A player of one clip. Sources are made by AudioSystem (CreateSource, PlayClip) and stay known
// to it while they play; the game keeps a shared pointer to the ones it wants to change later
// (the music source, for its fade and mute).
//
// Play starts the clip after Delay seconds of game time, StartTime seconds into the clip (the
// offset wraps round the clip's length when looping and is clamped to it otherwise). A one-shot
// source ends by itself when the clip has run out; a looping one plays until Stop.
class AudioSource
{
public:
    std::shared_ptr<const AudioClip> Clip;
    bool Loop = false;
    double Delay = 0.0;
    double StartTime = 0.0;

    float Volume() const { return _volume; }
    // Clamped to 0..1; takes effect at once on a playing voice.
    void SetVolume(float volume);

    void Play();
    void Stop();
    // True from Play (during the delay too) until Stop or the end of a one-shot clip.
    bool IsPlaying() const { return _state != State::Stopped; }
    // Seconds into the clip of the playing voice (0 while waiting for the delay).
    double Time() const;

private:
    friend class AudioSystem;
    enum class State
    {
        Stopped,
        Waiting,
        Playing,
    };

    explicit AudioSource(AudioSystem* system) : _system(system) {}

    AudioSystem* _system;
    float _volume = 1.0f;
    State _state = State::Stopped;
    double _waitLeft = 0.0;
    double _startedAt = 0.0; // unscaled time the voice started
    double _offset = 0.0;    // clip position at _startedAt
    VoiceId _voice = NoVoice;
};

} // namespace engine
