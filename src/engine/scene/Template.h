#pragma once
// A designer template ("prefab"): a function that builds a fresh object tree with its designer
// values set, and returns the root. `Scene::Instantiate` runs it; the components of the new
// tree are awoken only once the whole tree is built, so an Awake can find its companions.
// There is no reflection and no copying of live objects: everything a copy needs is in the
// function.
//
//   engine::Template node("NodeView", [](engine::Scene& scene) -> engine::GameObject& {
//     auto& root = scene.CreateGameObject("NodeView");
//     auto& rotor = scene.CreateGameObject("Rotor", &root.GetTransform());
//     root.AddComponent<NodeView>().Rotor = &rotor.GetTransform();
//     return root;
//   });

#include <functional>
#include <string>
#include <utility>

namespace engine
{

class GameObject;
class Scene;

class Template
{
public:
    using Builder = std::function<GameObject&(Scene&)>;

    Template() = default;
    Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_build); }

    /// Builds the tree; use Scene::Instantiate, which also defers Awake and handles failures.
    GameObject& Build(Scene& scene) const { return _build(scene); }

private:
    std::string _name;
    Builder _build;
};

} // namespace engine
