#include "view/audio/GameAudio.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/audio/GameSounds.h"

#include <string>

namespace View::Control
{

namespace
{
engine::Application* App()
{
    return engine::Application::TryCurrent();
}
} // namespace

GameAudio* GameAudio::Find(const engine::Scene& scene)
{
    engine::GameObject* obj = scene.FindWithTag(Tag);
    return obj ? obj->GetComponent<GameAudio>() : nullptr;
}

void GameAudio::UseGameSounds()
{
    _useGameSounds = true;
    GameSounds::Prepare();
    TakeEffects(false);
    TakeMusic(false);
}

bool GameAudio::TakeEffects(bool wait)
{
    if (!SfxClips.empty()) return true;
    if (!_useGameSounds) return false;
    if (const auto* ready = GameSounds::ReadyEffects())
        SfxClips = *ready;
    else if (wait)
        // Made first, and each in well under a millisecond, so this rarely waits at all.
        SfxClips = GameSounds::Effects();
    return !SfxClips.empty();
}

bool GameAudio::TakeMusic(bool wait)
{
    if (!MusicClips.empty()) return true;
    if (!_useGameSounds) return false;
    if (const auto* ready = GameSounds::ReadyMusic())
    {
        MusicClips = *ready;
        return true;
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // The worker started with the scene; waiting for it here costs this thread no work.
    if (wait)
    {
        MusicClips = GameSounds::Music();
        return true;
    }
#else
    (void)wait;
#endif
    return false;
}

void GameAudio::Update()
{
    if (!_pendingMusic) return;
    GameSounds::MakeSome();
    if (TakeMusic(false)) PlayPendingMusic();
}

void GameAudio::PlayPendingMusic()
{
    const MusicRequest request = *_pendingMusic;
    _pendingMusic.reset();
    // The request was made while the switch may have been on; it starts now as it would have
    // then, and a switch turned off since mutes it at once.
    const bool enabled = _musicEnabled;
    _musicEnabled = true;
    Play(request.Clip, request.FadeTime, request.Delay, request.Volume, request.StartTime);
    _musicEnabled = enabled;
    if (!enabled && _musicSource)
    {
        if (_musicVolumeTweenId != 0) Tweens().Cancel(_musicVolumeTweenId);
        _musicVolumeTweenId = 0;
        _musicSource->SetVolume(0.0f);
    }
}

void GameAudio::Awake()
{
    // The switches are read at creation, before any board is built: the first board asks for its
    // GameStart sound when the level list starts, which may be before this component does.
    engine::Application* app = App();
    if (!app) return;
    engine::Preferences& prefs = app->Prefs();
    if (!prefs.HasKey(MusicStatusKey)) prefs.SetInt(MusicStatusKey, 0);
    if (!prefs.HasKey(SfxStatusKey)) prefs.SetInt(SfxStatusKey, 0);
    // The music's switch is written back (as 0 or 1) when the music starts; the effects' now.
    _musicEnabled = prefs.GetInt(MusicStatusKey) == 0;
    SetSfxEnabled(prefs.GetInt(SfxStatusKey) == 0);
}

void GameAudio::Start()
{
    // The music always starts, so that switching it on later needs no restart; a stored "off"
    // mutes it at once, fade-in included.
    const bool music = _musicEnabled;
    _musicEnabled = true;
    StartMusic();
    SetMusicEnabled(music);
}

void GameAudio::OnDestroy()
{
    StopMusic();
}

void GameAudio::StopMusic()
{
    if (_musicVolumeTweenId != 0)
    {
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            engine->Tweens().Cancel(_musicVolumeTweenId);
        _musicVolumeTweenId = 0;
    }
    if (_musicSource) _musicSource->Stop();
    _musicSource.reset();
}

void GameAudio::SetMusicEnabled(bool enabled)
{
    if (enabled != _musicEnabled && _musicVolumeTweenId != 0)
    {
        Tweens().Cancel(_musicVolumeTweenId);
        _musicVolumeTweenId = 0;
    }
    _musicEnabled = enabled;
    // Without a source (the music never started) there is nothing to mute; the choice is still
    // stored for the next run.
    if (_musicSource) _musicSource->SetVolume(enabled ? MusicVolume : 0.0f);
    if (engine::Application* app = App()) app->Prefs().SetInt(MusicStatusKey, enabled ? 0 : 1);
}

void GameAudio::SetSfxEnabled(bool enabled)
{
    _sfxEnabled = enabled;
    if (engine::Application* app = App()) app->Prefs().SetInt(SfxStatusKey, enabled ? 0 : 1);
}

void GameAudio::Play(GameClip clip, float delay, float volume, float startTime)
{
    if (!IsActiveAndEnabled() || !_sfxEnabled) return;
    engine::Application* app = App();
    if (!app) return;
    TakeEffects(true);
    const int index = static_cast<int>(clip);
    if (index < 0 || static_cast<std::size_t>(index) >= SfxClips.size() ||
        !SfxClips[static_cast<std::size_t>(index)])
    {
        if (index >= 0 && index < GameClipCount)
        {
            _missingReported.resize(GameClipCount, false);
            if (_missingReported[static_cast<std::size_t>(index)]) return;
            _missingReported[static_cast<std::size_t>(index)] = true;
        }
        engine::Log::Error("GameAudio: no sound effect " + std::to_string(index) + " (" +
                           std::string(GameClipName(clip)) + ") in the clip table");
        return;
    }
    app->Audio().PlayClip(SfxClips[static_cast<std::size_t>(index)], volume, delay, false, startTime);
}

void GameAudio::Play(MusicClip clip, float fadeTime, float delay, float volume, float startTime)
{
    if (!IsActiveAndEnabled() || !_musicEnabled) return;
    engine::Application* app = App();
    if (!app) return;
    if (!TakeMusic(true))
    {
        // The browser build: the tracks are still being made; Update plays this when they are.
        _pendingMusic = MusicRequest{clip, fadeTime, delay, volume, startTime};
        return;
    }
    const int index = static_cast<int>(clip);
    if (index < 0 || static_cast<std::size_t>(index) >= MusicClips.size() ||
        !MusicClips[static_cast<std::size_t>(index)])
    {
        engine::Log::Error("GameAudio: no music track " + std::to_string(index) + " (" +
                           std::string(MusicClipName(clip)) + ") in the clip table");
        return;
    }
    // One track at a time: a second start replaces the first instead of layering a second loop.
    StopMusic();
    _musicSource =
        app->Audio().PlayClip(MusicClips[static_cast<std::size_t>(index)], 0.0f, delay, true, startTime);
    if (fadeTime <= 0.0f && delay <= 0.0f)
    {
        _musicSource->SetVolume(volume);
        return;
    }
    std::weak_ptr<engine::AudioSource> source = _musicSource;
    _musicVolumeTweenId = Tweens()
                              .Value(&GetGameObject(), 0.0f, volume, fadeTime,
                                     [source](float v)
                                     {
                                         if (auto s = source.lock()) s->SetVolume(v);
                                     })
                              .SetDelay(delay)
                              .SetEase(engine::EaseKind::InOutSine)
                              .Id();
}

void GameAudio::StartMusic()
{
    Play(MusicClip::Ambient02, 3.0f, 0.0f, MusicVolume, 32.0f);
}

} // namespace View::Control
