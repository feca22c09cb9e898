#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{

// Owns the backend and the sources that are playing, and keeps their clock.
//
// Delays and clip positions count in the engine's unscaled time, advanced by Update once per
// frame; a source whose delay runs out starts its voice in that Update. One-shot sources that
// have played their clip to the end are stopped and released by the system; the caller's
// shared pointer (if it kept one) then reads IsPlaying() == false.
class AudioSystem
{
public:
    // Called with every voice the moment it starts (the event log listens here).
    using StartListener = std::function<void(const AudioSource&, const VoiceStart&)>;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A fresh, stopped source.
    std::shared_ptr<AudioSource> CreateSource();

    // Plays `clip` on a new source and returns the source: volume 0..1, delay in seconds, looping
    // or once, from `startTime` seconds into the clip. A null clip returns a stopped source.
    std::shared_ptr<AudioSource> PlayClip(std::shared_ptr<const AudioClip> clip, float volume, double delay,
                                          bool loop, double startTime);

    // Advances the clock to `time` (unscaled seconds, never backwards).
    void Update(double time);
    double Now() const { return _now; }

    // Stops every source.
    void StopAll();

    // Holds every voice (the game is paused) or lets them go on. Delays do not run out while
    // paused: the engine's clock stands still, and Update is told no time has passed.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    std::size_t ActiveSources() const { return _active.size(); }
    AudioBackend& Backend() { return *_backend; }
    void SetStartListener(StartListener listener) { _onStart = std::move(listener); }

private:
    friend class AudioSource;
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void SetVolume(AudioSource& source);
    void StartVoice(AudioSource& source);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<std::shared_ptr<AudioSource>> _active;
    // Update's copy of _active, kept between frames so its storage is reused.
    std::vector<std::shared_ptr<AudioSource>> _updateScratch;
    std::vector<std::weak_ptr<AudioSource>> _all;
    double _now = 0.0;
    bool _paused = false;
    StartListener _onStart;
};

} // namespace engine
