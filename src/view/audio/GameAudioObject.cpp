#include "view/audio/GameAudioObject.h"

#include "engine/scene/Scene.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameSounds.h"

#include <string>

namespace View::Control
{

engine::GameObject& CreateGameAudioObject(engine::Scene& scene, engine::Transform* parent)
{
    engine::GameObject& obj = scene.CreateGameObject(std::string(GameAudio::Tag), parent);
    obj.SetTag(std::string(GameAudio::Tag));
    auto& audio = obj.AddComponent<GameAudio>();
    // The sounds are made on a worker from now on and taken when first needed.
    audio.UseGameSounds();
    return obj;
}

} // namespace View::Control
