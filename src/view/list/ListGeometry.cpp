/*
 * Turns board sizes into a column of bands and answers the list's questions about them: which
 * level is in front, how the height moves each step and how large the camera's view must be.
 * Layout comes first, since the searches and Coast work on its result. Nothing is kept between
 * calls; Coast takes its state by value and hands back the next one.
 */
#include "view/list/ListGeometry.h"
#include "view/tuning/GameDef.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace View::Control::ListGeometry
{

bool Bands::Any() const
{
    return std::any_of(Levels.begin(), Levels.end(), [](const Band& b) { return b.Built; });
}

// Taking the minimum first and the maximum last is defined even when the bounds cross, which
// std::clamp is not. With no level built Top is -1.5, and every height becomes 1.5.
float Bands::Clamp(float y) const
{
    // A list of one small board can have its top below its bottom; the bottom wins then.
    return std::max(Bottom, std::min(y, Top));
}

// Scaling counts twice: a board 4 high at scaling 2 gives 4 x 2 / 2 = 4, then 4 x 2 x 0.5 = 4, and
// 5.5 with the margin.
float HalfHeight(Core::Data::Point boardSize, float scaling, float margin)
{
    const float halfY = static_cast<float>(boardSize.y) * scaling / 2.0f;
    return margin + halfY * scaling * 0.5f;
}

// At scaling 1, heights 4, none and 8 give bands 0 to 5, 5 to 5 and 5 to 12, with Top at 10.5.
Bands Layout(const std::vector<std::optional<Core::Data::Point>>& sizes, float scaling)
{
    Bands bands;
    bands.Levels.reserve(sizes.size());
    bands.Bottom = Margin;
    float offset = 0.0f;
    for (const auto& size : sizes)
    {
        Band band;
        band.Start = offset;
        if (size)
        {
            offset += 2.0f * HalfHeight(*size, scaling);
            band.Built = true;
        }
        band.End = offset;
        bands.Levels.push_back(band);
    }
    bands.Top = offset - Margin;
    return bands;
}

// Both edges belong to the selected band, so a height on a shared edge keeps the selection. Past
// the last built level, or with a selection out of range, the selection comes back unchanged.
int FindLevel(const std::vector<Band>& bands, int selected, float y)
{
    const int count = static_cast<int>(bands.size());
    if (selected < 0 || selected >= count) return selected;
    const Band& s = bands[static_cast<std::size_t>(selected)];
    if (y < s.Start)
    {
        for (int j = selected - 1; j >= 0; --j)
        {
            const Band& b = bands[static_cast<std::size_t>(j)];
            if (b.Built && y <= b.End) return j;
        }
    }
    else if (y > s.End)
    {
        for (int k = selected + 1; k < count; ++k)
        {
            const Band& b = bands[static_cast<std::size_t>(k)];
            if (b.Built && y >= b.Start) return k;
        }
    }
    return selected;
}

// The step must not be 0, or the walk would not advance.
int Neighbour(const std::vector<Band>& bands, int from, int step)
{
    const int count = static_cast<int>(bands.size());
    for (int i = from + step; i >= 0 && i < count; i += step)
        if (bands[static_cast<std::size_t>(i)].Built) return i;
    return -1;
}

float FlingSpeed(float lastStepPixels)
{
    // NaN would pass both the comparison and the clamp, so it is stopped here. 4 pixels give 0, 20
    // give 0.4 and 80 are capped to 1.
    if (!std::isfinite(lastStepPixels) || std::abs(lastStepPixels) < MinFlingPixels) return 0.0f;
    return std::clamp(lastStepPixels, -MaxFlingPixels, MaxFlingPixels) / VelocityScalingFactor;
}

CoastState Coast(CoastState state, const Bands& bands)
{
    // The move uses the speed before decay: 0.4 carries the list 0.4, then becomes 0.392.
    // MagnetVelocity is left as it is, so the caller must renew it.
    state.Height += state.PanVelocity + state.MagnetVelocity;
    // Reduced motion: a flick coasts briefly, then the snap takes over.
    const Control::GameDef& def = Control::GameDef::Get();
    state.PanVelocity *= def.ReducedMotion ? def.ReducedPanDecay : CoastDecay;
    state.Height = bands.Clamp(state.Height);
    return state;
}

float Magnet(float height, float centre)
{
    return -(height - centre) * SnapPull;
}

float Zoom(float zoomSelected, float zoomNeighbour, float offCentre, float gap)
{
    // Written this way round the test also catches a NaN gap, besides avoiding a division by zero.
    if (!(gap > 0.0f)) return zoomSelected;
    const float d = std::abs(offCentre);
    const float t = d > gap ? 1.0f : d / gap;
    const float eased = (1.0f - std::cos(std::numbers::pi_v<float> * t)) / 2.0f;
    return zoomSelected + (zoomNeighbour - zoomSelected) * eased;
}

float ClearOfCorner(Extent board, Extent corner, Extent screen)
{
    // At camera size s a pixel is 2 s / h world units: an extent fits in `pixels` from s on.
    const auto from = [&screen](float extent, float pixels) {
        return pixels > 0.0f ? extent * screen.Height / (2.0f * pixels)
                             : std::numeric_limits<float>::infinity();
    };
    // The board is centred, so the corner's width is lost on both sides. A board 4 wide on an 800
    // by 600 screen with a corner 100 wide needs 4 x 600 / 1200 = 2.
    const float beside = from(board.Width, screen.Width - 2.0f * corner.Width);
    const float below = from(board.Height, screen.Height - 2.0f * corner.Height);
    const float size = std::min(beside, below);
    // When the board fits neither beside nor below, both sizes are infinite and 0 is returned,
    // which sets no lower limit.
    return std::isfinite(size) ? std::max(0.0f, size) : 0.0f;
}

} // namespace View::Control::ListGeometry
