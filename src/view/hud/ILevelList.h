#pragma once

namespace engine
{
class Component;
class GameObject;
} // namespace engine

namespace View::Control
{

// What the navigation's buttons ask of the level list. The level list (on the object tagged
// "MainView") implements it; the navigation finds it among that object's components.
//
//   EnableScroll   the level-select button: in play mode, to the list; in list mode, into the
//                  level at the centre (without the lock test that a tap makes)
//   RestartLevel   the current level from the start (rationed restarts)
//   ToggleMusic    flips GameAudio's music switch;  ToggleSfx  the sound-effect switch
//   ToggleFreeze   the settings panel opened or closed: while frozen the list takes no drag and
//                  no tap, and mode changes are refused. The freeze is a flag of its own, apart
//                  from the play/list mode, so opening and closing the settings in either mode
//                  leaves the mode as it was.
//   IsFrozen       whether the settings freeze holds
class ILevelList
{
public:
    virtual ~ILevelList() = default;

    virtual void EnableScroll() = 0;
    virtual void RestartLevel() = 0;
    virtual void ToggleMusic() = 0;
    virtual void ToggleSfx() = 0;
    virtual void ToggleFreeze() = 0;
    virtual bool IsFrozen() const = 0;

    // The level list among the components of `obj`; null when it has none.
    static ILevelList* On(const engine::GameObject* obj);
};

} // namespace View::Control
