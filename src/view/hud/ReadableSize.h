#pragma once
// Keeps a small static HUD label (the move counter's "推动", the list's "返回", the keys' help in
// the settings panel) at a size that reads. The HUD unit follows the screen's height on a wide
// desktop window, which leaves such a label at 15 to 19 pixels there, its glyphs about 10 tall;
// the floor, a share of the screen's shorter side, keeps it at 22 pixels (glyphs about 14), as
// the caption's goal line, or at 20 where the label has to fit a panel's width. On a phone,
// upright or on its side, the HUD unit keeps every label above the floor, so it keeps its own
// size. The label's font follows the screen when the window is resized.

#include "engine/scene/Component.h"

namespace engine
{
struct Screen;
}

namespace View::Control
{

class ReadableSize : public engine::Component
{
public:
    // The smallest label that reads, in pixels, as a share of the screen's shorter side: the
    // caption's goal line's floor, and a little less for a label with little room around it.
    static constexpr float ReadableShare = 1.0f / 36.0f;
    static constexpr float TightShare = 1.0f / 40.0f;

    explicit ReadableSize(float size = 0.3f, float share = ReadableShare) : Size(size), Share(share) {}

    // The label's own size, in HUD units, and its floor as a share of the shorter side.
    float Size;
    float Share;

    // `size` (HUD units) on `screen`, with the floor `share`.
    static float SizeOn(const engine::Screen& screen, float size, float share = ReadableShare);

protected:
    void Awake() override;
    void Update() override;

private:
    int _laidOutWidth = -1;
    int _laidOutHeight = -1;

    void Apply();
};

} // namespace View::Control
