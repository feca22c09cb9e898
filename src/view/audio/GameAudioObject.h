#pragma once

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace View::Control
{

// The scene's sound player as the designer sets it up: an object named and tagged "GameAudio"
// with a GameAudio whose clip tables hold the game's synthesised sounds, taken as they are made. Create it
// before the boards: their relays look for it when they are created.
engine::GameObject& CreateGameAudioObject(engine::Scene& scene, engine::Transform* parent = nullptr);

} // namespace View::Control
