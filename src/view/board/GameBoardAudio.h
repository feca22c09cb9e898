#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "view/audio/GameClip.h"
#include "view/audio/MusicClip.h"

namespace View::Control
{

class GameAudio;

// A board's relay to the game's sound player, on every puzzle object: the board's views find
// it among their ancestors (GetComponentInParent<GameBoardAudio>()) and play through it, e.g.
//     if (auto* audio = GetComponentInParent<GameBoardAudio>())
//         audio->Play(GameClip::NodeEnter, def.WaveInAudioDelay, 1.0f, 0.0f);
// Switching the relay off (SetEnabled(false)) silences that board alone; the puzzle controller
// switches it with its board. The GameAudio is found at creation on the object tagged
// "GameAudio"; without one (a test scene that has no sound) every call does nothing.
class GameBoardAudio : public engine::Component
{
public:
    void Play(GameClip clip, float delay = 0.0f, float volume = 1.0f, float startTime = 0.0f);
    void Play(MusicClip clip, float fadeTime, float delay, float volume, float startTime);

    GameAudio* Audio() const;

protected:
    void Awake() override;

private:
    engine::Handle<GameAudio> _gameAudio;
};

} // namespace View::Control
