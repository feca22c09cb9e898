#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine
{
class GameObject;
}

namespace View::Control
{

class ButtonScript;

// A two-faced button holder that turns half a revolution about its local x axis: the top face
// (TopButton) is shown while playing, the bottom face (BottomButton) in the level list. Only the
// face shown takes presses: the hidden face's collider is off, and the face coming into view is
// switched on when the turn ends. A full cycle turns by 180 degrees twice, always the same way.
class MenuRotator : public engine::Component
{
public:
    static constexpr float TurnTime = 0.6f;
    static constexpr float TurnDelay = 0.2f;

    engine::Handle<ButtonScript> TopButton;
    engine::Handle<ButtonScript> BottomButton;

    void ShowSettingsButtons();
    void ShowLevelButtons();
    bool IsTweening() const;

    float CurrentRotation() const { return _currentRotation; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::GameObject> _topButton;
    engine::Handle<engine::GameObject> _bottomButton;
    float _currentRotation = 0.0f;
    int _rotationId = 0;
};

} // namespace View::Control
