#include "engine/render/ScreenLabels.h"

namespace engine
{

void ScreenLabels::Add(float x, float y, float width, float height, std::string_view text, const Style& style)
{
    if (_labels.size() >= MaxLabels) return;
    _labels.push_back({x, y, width, height, std::string(text), style});
}

} // namespace engine
