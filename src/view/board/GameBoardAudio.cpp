/*
 * Passes a board's sound and music requests to the shared GameAudio while this component is
 * enabled.
 */
#include "view/board/GameBoardAudio.h"

#include "engine/scene/Scene.h"
#include "view/audio/GameAudio.h"

namespace View::Control
{

void GameBoardAudio::Awake()
{
    _gameAudio = GameAudio::Find(GetScene());
}

GameAudio* GameBoardAudio::Audio() const
{
    return _gameAudio.Get();
}

void GameBoardAudio::Play(GameClip clip, float delay, float volume, float startTime)
{
    // Being disabled only blocks new requests; nothing here stops a clip that is already playing.
    if (!Enabled()) return;
    if (GameAudio* audio = _gameAudio.Get()) audio->Play(clip, delay, volume, startTime);
}

void GameBoardAudio::Play(MusicClip clip, float fadeTime, float delay, float volume, float startTime)
{
    // The same gate applies to music.
    if (!Enabled()) return;
    if (GameAudio* audio = _gameAudio.Get()) audio->Play(clip, fadeTime, delay, volume, startTime);
}

} // namespace View::Control
