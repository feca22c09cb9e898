#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine
{

class GameObject;

// Plays named states, each a small function of time that the scene defines: every frame while
// the animator is enabled, the current state is called with its object and the seconds since it
// was played. Disabling the animator pauses the state's clock; enabling it again resumes it.
class Animator : public Component
{
public:
    using State = std::function<void(GameObject& object, float seconds)>;

    Animator() = default;

    void AddState(std::string name, State state);
    bool HasState(std::string_view name) const;
    // Starts `name` from its beginning; an unknown name logs a warning and changes nothing.
    void Play(std::string_view name);
    const std::string& CurrentState() const { return _current; }
    float StateTime() const { return _time; }

protected:
    void Update() override;

private:
    std::map<std::string, State, std::less<>> _states;
    std::string _current;
    float _time = 0.0f;
};

} // namespace engine
