/*
 * Keeps the recognisers and the music alive through shared pointers from Start on, while the label
 * and the board stay the scene's.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <string>

namespace demo
{

// Listens to swipes and taps for the demo scene and answers them (see DemoScene.h).
class DemoController : public engine::Component
{
public:
    DemoController(engine::TextLabel* label, engine::GameObject* board);

    // Includes the swipes of earlier runs once Start has read the preference; 0 before that.
    int Swipes() const { return _swipes; }
    // Counts from 0 for each controller.
    int Taps() const { return _taps; }

    static std::string DirectionName(Core::Data::SwipeDirection direction);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSwipe(const engine::SwipeGesture& swipe);
    void OnTap(const engine::TapGesture& tap);

    // Handles, so that a label or board destroyed first is noticed instead of leaving a dangling
    // pointer.
    engine::Handle<engine::TextLabel> _label;
    engine::Handle<engine::GameObject> _board;
    std::shared_ptr<engine::SwipeRecognizer> _swipe;
    std::shared_ptr<engine::TapRecognizer> _tap;
    std::shared_ptr<engine::AudioSource> _music;
    int _swipes = 0;
    int _taps = 0;
};

} // namespace demo
