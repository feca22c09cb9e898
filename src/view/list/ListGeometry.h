#pragma once
// The arithmetic of the level list, apart from the scene so that it can be checked on its own.
//
// The list is a column of bands, one per level, touching end to start from height 0 upwards;
// the list object's height says which band is in front of the camera. Level i's band is
// [Start, End] with End = Start + 2 h, the half-height h = Margin + (S.y x Scaling / 2) x Scaling
// x 0.5 for a board of size S; its puzzle object hangs at the band's centre below the list, so
// moving the list to that height brings the board to its place in front of the camera.
//
// A level that does not build keeps an empty band (Start = End, Built false) at its place, so
// level numbers stay indexes; every walk over the bands steps over empty ones.
//
//   Layout(sizes, scaling)        the bands and the list's bounds (Bottom 1.5, Top = last End - 1.5)
//   FindLevel(bands, s, y)        the band the height y lies in, moving from s by one band at most
//   Neighbour(bands, i, step)     the nearest built level from i in the direction of step (+1/-1)
//   FlingSpeed(lastStep)          the coasting speed per physics step a drag's last step gives
//   Coast(state, bottom, top)     one physics step: move by both speeds, decay, clamp
//   Magnet(y, centre)             the snapping speed towards a band's centre
//   Zoom(zs, zn, d, gap)          the camera size between two boards' fits, eased in and out
//   ClearOfCorner(extent, corner, screen)
//                                 the least camera size at which a board of `extent` (world
//                                 units), centred on a screen of `screen` pixels, keeps clear
//                                 of a piece `corner` pixels wide and tall in a top corner: it
//                                 passes beside it or below it, whichever shows it larger

#include <optional>
#include <vector>

#include "core/data/Point.h"

namespace View::Control::ListGeometry
{

inline constexpr float Margin = 1.5f;
// Drag steps are in screen pixels; the list moves a hundredth of a unit per pixel.
inline constexpr float PixelsPerUnit = 100.0f;
// A drag's last step below this many pixels leaves the list still; above, it is capped.
inline constexpr float MinFlingPixels = 5.0f;
inline constexpr float MaxFlingPixels = 50.0f;
inline constexpr float VelocityScalingFactor = 50.0f;
inline constexpr float CoastDecay = 0.98f;
// Snapping starts once coasting is this slow, and pulls by this share of the distance per step.
inline constexpr float SnapSpeed = 0.3f;
inline constexpr float SnapPull = 0.05f;

struct Band
{
    float Start = 0.0f;
    float End = 0.0f;
    bool Built = false;

    float Centre() const { return (Start + End) * 0.5f; }
};

struct Bands
{
    std::vector<Band> Levels;
    float Bottom = Margin;
    float Top = Margin;

    // True when at least one level builds: only then is there a list to move.
    bool Any() const;
    float Clamp(float y) const;
};

float HalfHeight(Core::Data::Point boardSize, float scaling, float margin = Margin);

// One entry per level: its board size, or none when its board does not build.
Bands Layout(const std::vector<std::optional<Core::Data::Point>>& sizes, float scaling);

int FindLevel(const std::vector<Band>& bands, int selected, float y);

// -1 when there is no built level that way.
int Neighbour(const std::vector<Band>& bands, int from, int step);

float FlingSpeed(float lastStepPixels);

struct CoastState
{
    float Height = 0.0f;
    float PanVelocity = 0.0f;
    float MagnetVelocity = 0.0f;
};

CoastState Coast(CoastState state, const Bands& bands);

float Magnet(float height, float centre);

float Zoom(float zoomSelected, float zoomNeighbour, float offCentre, float gap);

struct Extent
{
    float Width = 0.0f;
    float Height = 0.0f;
};

float ClearOfCorner(Extent board, Extent corner, Extent screen);

} // namespace View::Control::ListGeometry
