#include "view/play/HintImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace View::Game::HintImages
{

namespace
{

struct Rgba
{
    float R, G, B, A;
};

// Signed distances in pixels: negative inside.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float radius)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - radius;
}

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius)
{
    const float qx = std::abs(x - cx) - halfW + radius;
    const float qy = std::abs(y - cy) - halfH + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

// Coverage of a shape at a pixel from its distance: a one-pixel smooth edge.
float Cover(float distance)
{
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// The area a layer may cover, in pixel coordinates: outside it the layer's distance is known to
// be at least half a pixel, so it adds nothing there and is not asked.
struct Area
{
    float X0 = -1e9f, Y0 = -1e9f, X1 = 1e9f, Y1 = 1e9f;
    bool Holds(float x, float y) const { return x >= X0 && x <= X1 && y >= Y0 && y <= Y1; }
};

// Paints layers bottom to top ("over"), each a colour and a distance function.
struct Layer
{
    Rgba Color;
    std::function<float(float, float)> Distance;
    Area Reach{};
};

std::shared_ptr<const engine::Texture> Paint(const char* name, int size, const std::vector<Layer>& layers)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
        {
            const float x = static_cast<float>(col) + 0.5f;
            const float y = static_cast<float>(row) + 0.5f;
            Rgba out{0.0f, 0.0f, 0.0f, 0.0f};
            for (const Layer& layer : layers)
            {
                if (!layer.Reach.Holds(x, y)) continue;
                const float a = layer.Color.A * Cover(layer.Distance(x, y));
                if (a <= 0.0f) continue;
                const float outA = a + out.A * (1.0f - a);
                const auto mix = [&](float src, float dst)
                { return (src * a + dst * out.A * (1.0f - a)) / outA; };
                out = {mix(layer.Color.R, out.R), mix(layer.Color.G, out.G), mix(layer.Color.B, out.B), outA};
            }
            if (out.A <= 0.0f) continue; // nothing here: the pixel stays clear
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                                       static_cast<std::size_t>(col)) *
                                      4u];
            const auto byte = [](float v)
            { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            p[0] = byte(out.R);
            p[1] = byte(out.G);
            p[2] = byte(out.B);
            p[3] = byte(out.A);
        }
    return engine::Texture::Create(name, size, size, std::move(pixels));
}

// The hand's shape in a 128-pixel picture, rows from the top: the index finger rises from the
// palm to the fingertip at the centre; three folded fingers and the thumb round the palm.
float HandShape(float x, float y)
{
    float d = Capsule(x, y, 58.0f, 66.0f, 58.0f, 100.0f, 9.0f);            // index finger
    d = std::min(d, RoundedBox(x, y, 72.0f, 106.0f, 22.0f, 17.0f, 10.0f)); // palm
    d = std::min(d, Capsule(x, y, 72.0f, 92.0f, 72.0f, 96.0f, 8.0f));      // middle finger
    d = std::min(d, Capsule(x, y, 84.0f, 94.0f, 84.0f, 98.0f, 7.5f));      // ring finger
    d = std::min(d, Capsule(x, y, 94.0f, 98.0f, 94.0f, 101.0f, 6.5f));     // little finger
    d = std::min(d, Capsule(x, y, 50.0f, 106.0f, 40.0f, 96.0f, 7.0f));     // thumb
    return d;
}

// The box around every part of the hand (their centres and radii above).
constexpr Area HandBox{33.0f, 57.0f, 101.0f, 123.0f};

// The hand's distance at the pixel centres of the picture and three pixels beyond its top-left
// edge (the shadow reads the hand three pixels up and to the left), taken once: the layers ask
// for it some 50 000 times. Far from the hand (where no layer can reach) it is left large.
class HandField
{
public:
    static constexpr int Size = 128;
    static constexpr int Shift = 3;
    // Beyond this distance from the hand no layer covers a pixel (the outline reaches 3 pixels
    // out, the shadow 1 pixel from a hand 3 pixels off, each plus the half-pixel edge).
    static constexpr float Reach = 4.0f;

    HandField() : _d(static_cast<std::size_t>(Span * Span), 1e9f)
    {
        for (int row = -Shift; row < Size; ++row)
            for (int col = -Shift; col < Size; ++col)
            {
                const float x = static_cast<float>(col) + 0.5f;
                const float y = static_cast<float>(row) + 0.5f;
                if (x < HandBox.X0 - Reach || x > HandBox.X1 + Reach || y < HandBox.Y0 - Reach ||
                    y > HandBox.Y1 + Reach)
                    continue;
                _d[Index(x, y)] = HandShape(x, y);
            }
    }

    // The distance at a pixel centre (x, y) of the picture or up to Shift pixels before it.
    float At(float x, float y) const { return _d[Index(x, y)]; }

private:
    static constexpr int Span = Size + Shift;
    static std::size_t Index(float x, float y)
    {
        const int col = static_cast<int>(std::floor(x)) + Shift;
        const int row = static_cast<int>(std::floor(y)) + Shift;
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(Span) + static_cast<std::size_t>(col);
    }
    std::vector<float> _d;
};

// An area grown by `by` pixels each side and moved by (dx, dy).
constexpr Area Grown(Area a, float by, float dx = 0.0f, float dy = 0.0f)
{
    return {a.X0 - by + dx, a.Y0 - by + dy, a.X1 + by + dx, a.Y1 + by + dy};
}

} // namespace

std::shared_ptr<const engine::Texture> TutorialHand()
{
    static const std::shared_ptr<const engine::Texture> picture = []
    {
        const HandField hand;
        return Paint("TutorialHand", HandField::Size,
                     {
                         {{0.0f, 0.0f, 0.0f, 0.25f},
                          [&](float x, float y) { return hand.At(x - 3.0f, y - 3.0f) - 1.0f; },
                          Grown(HandBox, 1.5f, 3.0f, 3.0f)},
                         {{0.12f, 0.14f, 0.18f, 1.0f},
                          [&](float x, float y) { return hand.At(x, y) - 3.0f; },
                          Grown(HandBox, 3.5f)},
                         {{1.0f, 1.0f, 1.0f, 1.0f},
                          [&](float x, float y) { return hand.At(x, y); },
                          Grown(HandBox, 0.5f)},
                         // The fingertip's nail, so the hand reads at a glance.
                         {{0.85f, 0.88f, 0.92f, 1.0f},
                          [](float x, float y) { return RoundedBox(x, y, 58.0f, 70.0f, 5.0f, 5.0f, 4.0f); },
                          {52.5f, 64.5f, 63.5f, 75.5f}},
                     });
    }();
    return picture;
}

std::shared_ptr<const engine::Texture> Cursor()
{
    static const std::shared_ptr<const engine::Texture> picture =
        Paint("Cursor", 48,
              {
                  {{0.05f, 0.07f, 0.1f, 0.8f},
                   [](float x, float y) { return std::abs(Circle(x, y, 24, 24, 15)) - 4.0f; }},
                  {{0.95f, 0.97f, 1.0f, 1.0f},
                   [](float x, float y) { return std::abs(Circle(x, y, 24, 24, 15)) - 2.0f; }},
                  {{0.05f, 0.07f, 0.1f, 0.8f}, [](float x, float y) { return Circle(x, y, 24, 24, 4.0f); }},
                  {{0.95f, 0.97f, 1.0f, 1.0f}, [](float x, float y) { return Circle(x, y, 24, 24, 2.5f); }},
              });
    return picture;
}

std::shared_ptr<const engine::Texture> CursorHot()
{
    static const std::shared_ptr<const engine::Texture> picture =
        Paint("CursorHot", 48,
              {
                  {{0.05f, 0.07f, 0.1f, 0.8f}, [](float x, float y) { return Circle(x, y, 24, 24, 14.0f); }},
                  {{1.0f, 0.82f, 0.35f, 0.9f}, [](float x, float y) { return Circle(x, y, 24, 24, 12.0f); }},
                  {{1.0f, 1.0f, 1.0f, 1.0f}, [](float x, float y) { return Circle(x, y, 24, 24, 3.5f); }},
              });
    return picture;
}

} // namespace View::Game::HintImages
