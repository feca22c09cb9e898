#include "engine/render/ScreenLabels.h"

namespace engine
{

void ScreenLabels::Add(float x, float y, float width, float height, std::string_view text, const Style& style)
{
    if (_labels.size() >= MaxLabels) return;
    Label& label = _labels.emplace_back(Label{x, y, width, height, {}, style});
    if (_spareTaken < _spareTexts.size()) label.Text = std::move(_spareTexts[_spareTaken++]);
    label.Text.assign(text);
}

void ScreenLabels::Clear()
{
    // The buffers not taken in the last frame first, then this frame's in order: the n-th label
    // of the next frame gets the buffer of the n-th label of this one.
    _spareTexts.erase(_spareTexts.begin(), _spareTexts.begin() + static_cast<std::ptrdiff_t>(_spareTaken));
    _spareTaken = 0;
    for (Label& label : _labels)
        _spareTexts.push_back(std::move(label.Text));
    _labels.clear();
}

} // namespace engine
