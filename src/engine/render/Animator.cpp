/*
 * Keeps named state functions and calls the current one on each update with its running time.
 */
#include "engine/render/Animator.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine
{

void Animator::AddState(std::string name, State state)
{
    _states.insert_or_assign(std::move(name), std::move(state));
}

bool Animator::HasState(std::string_view name) const
{
    return _states.find(name) != _states.end();
}

void Animator::Play(std::string_view name)
{
    if (!HasState(name))
    {
        Log::Warning("Animator on " + GetGameObject().Name() + " has no state " + std::string(name));
        return;
    }
    _current = std::string(name);
    _time = 0.0f;
}

void Animator::Update()
{
    const auto it = _states.find(_current);
    // Before the first Play, or when the state holds an empty function, the clock stands still.
    if (it == _states.end() || !it->second) return;
    // Time advances before the call, so a state's first call gets that frame's delta, not 0.
    _time += GetTime().DeltaTime();
    it->second(GetGameObject(), _time);
}

} // namespace engine
