#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// A surface for text labels and sprites below it. World-space canvases (the level captions) lie
// in the scene like any object; a screen-space canvas maps its object's local x and y to screen
// pixels from the bottom-left corner, drawn over the scene (the heads-up display).
class Canvas : public Component
{
public:
    enum class Mode
    {
        WorldSpace,
        ScreenSpace,
    };

    Canvas() : Component(DrawKind::Canvas) {}
    explicit Canvas(Mode mode) : Component(DrawKind::Canvas), RenderMode(mode) {}

    Mode RenderMode = Mode::WorldSpace;
};

} // namespace engine
