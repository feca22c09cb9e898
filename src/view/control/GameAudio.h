#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "view/control/GameClip.h"
#include "view/control/MusicClip.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{
class Scene;
}

namespace View::Control
{

// The game's one sound player, on the scene object tagged "GameAudio".
//
//   Play(GameClip, delay, volume, startTime)     a sound effect, once
//   Play(MusicClip, fadeTime, delay, volume, startTime)  looping music that fades in
//   StartMusic()                                 Ambient02 from 32 s, fading in over 3 s at 0.2
//   MusicEnabled / SetMusicEnabled               the music switch ("music.status")
//   SfxEnabled / SetSfxEnabled                   the sound-effect switch ("sfx.status")
//
// The switches are stored preferences, 0 while on and 1 while off; a missing key is written as
// 0, and any value but 0 reads as off. They are read when the component is created, so that
// nothing asked for before it starts (the first board's GameStart) sounds against them. The music always
// starts with the component (so it can be switched on later without a restart) and is muted at once when the
// stored switch says off: switching music off keeps the track running at volume 0, and switching it on
// restores MusicVolume at once, without a fade.
//
// Requests are dropped (not delayed) while the component is switched off or its switch is off,
// and for a clip the table does not have (an error of the scene's data, logged once per clip).
// The music switch works before the music has started, too: it then only stores the choice.
//
// UseGameSounds() fills the tables from the game's synthesised set (GameSounds) as it becomes
// ready instead of at creation, so that making it never stalls a frame: the effects are taken
// when the first one is played (they are made first, long before a board asks for one), and a
// music request made before the tracks are ready is kept and carried out in the first frame
// that finds them ready, with the switch as it then stands. On a build with threads the music
// started at start waits for the worker instead, so that a headless run stays the same from one
// run to the next.
class GameAudio : public engine::Component
{
public:
    static constexpr std::string_view Tag = "GameAudio";
    static constexpr std::string_view MusicStatusKey = "music.status";
    static constexpr std::string_view SfxStatusKey = "sfx.status";
    static constexpr float MusicVolume = 0.2f;

    // Indexed by MusicClip and GameClip (18 entries); set by the scene.
    std::vector<std::shared_ptr<const engine::AudioClip>> MusicClips;
    std::vector<std::shared_ptr<const engine::AudioClip>> SfxClips;

    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool enabled);
    bool SfxEnabled() const { return _sfxEnabled; }
    void SetSfxEnabled(bool enabled);

    void Play(GameClip clip, float delay = 0.0f, float volume = 1.0f, float startTime = 0.0f);
    void Play(MusicClip clip, float fadeTime, float delay, float volume, float startTime);
    void StartMusic();

    // Take the clip tables from GameSounds when they are ready (and start making them now).
    void UseGameSounds();
    // True while a music request waits for its track.
    bool MusicPending() const { return _pendingMusic.has_value(); }

    // The source playing the music; null before it started.
    const std::shared_ptr<engine::AudioSource>& MusicSource() const { return _musicSource; }
    // The GameAudio on the active object tagged "GameAudio"; null when there is none.
    static GameAudio* Find(const engine::Scene& scene);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct MusicRequest
    {
        MusicClip Clip;
        float FadeTime;
        float Delay;
        float Volume;
        float StartTime;
    };

    void StopMusic();
    bool TakeEffects(bool wait);
    bool TakeMusic(bool wait);
    void PlayPendingMusic();

    std::shared_ptr<engine::AudioSource> _musicSource;
    int _musicVolumeTweenId = 0;
    bool _musicEnabled = true;
    bool _sfxEnabled = true;
    std::vector<bool> _missingReported;
    bool _useGameSounds = false;
    std::optional<MusicRequest> _pendingMusic;
};

} // namespace View::Control
