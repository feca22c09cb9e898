/*
 * Looks the label's canvas up afresh on each call; a label without one counts as world space.
 */
#include "engine/render/TextLabel.h"

#include "engine/scene/GameObject.h"

namespace engine
{

Canvas* TextLabel::GetCanvas() const
{
    return GetComponentInParent<Canvas>(true);
}

bool TextLabel::IsScreenSpace() const
{
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->RenderMode == Canvas::Mode::ScreenSpace;
}

} // namespace engine
