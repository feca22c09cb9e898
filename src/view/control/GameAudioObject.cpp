/*
 * Builds the tagged object that carries GameAudio and fills both clip tables before returning it;
 * the sets are synthesised on first use, so the first call may bear that cost.
 */
#include "view/control/GameAudioObject.h"

#include "engine/scene/Scene.h"
#include "view/control/GameAudio.h"
#include "view/control/GameSounds.h"

#include <string>

namespace View::Control
{

engine::GameObject& CreateGameAudioObject(engine::Scene& scene, engine::Transform* parent)
{
    engine::GameObject& obj = scene.CreateGameObject(std::string(GameAudio::Tag), parent);
    obj.SetTag(std::string(GameAudio::Tag));
    auto& audio = obj.AddComponent<GameAudio>();
    audio.SfxClips = GameSounds::Effects();
    audio.MusicClips = GameSounds::Music();
    return obj;
}

} // namespace View::Control
