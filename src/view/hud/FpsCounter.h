#pragma once

#include "engine/render/ScreenLabels.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace View::Control
{

// A frame-rate figure in a corner of the screen, "(60 fps)", refreshed every 0.2 s. The figure is
// the frames counted in an interval divided by the interval's nominal length. It also asks the
// platform for 60 frames per second.
//
// The label's place and size follow the screen: it sits two thirds of the way across and near
// the top, as it would at 480 x 48 pixels on a 720 x 1280 screen.
class FpsCounter : public engine::Component
{
public:
    float updateInternalTime = 0.2f;

    float Fps() const { return fps; }
    // The text drawn this frame.
    const std::string& Text() const { return _text; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _deltaTime = 0.0f;
    std::int32_t fpscount = 0;
    float fps = 0.0f;
    engine::ScreenLabels::Style _style;
    std::string _text;
    long long _shown = 0; // the figure _text shows
};

} // namespace View::Control
