/*
 * Builds the lines and points behind a board and takes them away again. Init creates each object,
 * has Prepare place it and start its fade-in, then starts its wave; DestroyGrid runs the opposite
 * waves and schedules the destruction. Between the two calls the objects are held through handles,
 * so one that has gone in the meantime is skipped. Init forgets the previous handles without
 * destroying their objects, so a lattice that is being replaced has to leave through DestroyGrid
 * first.
 */
#include "view/board/LatticeView.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/Colorizer.h"
#include "view/board/GridTransit.h"
#include "view/board/ItemPool.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

namespace
{
constexpr float ReleaseDelay = 1.5f;

// A braced list cannot be an operand of *, but it can initialise a Vector3 parameter, which is how
// Init writes its scales. The product is taken component by component.
engine::Vector3 Mul(engine::Vector3 a, engine::Vector3 b)
{
    return a * b;
}
} // namespace

// The two widths are copied once, so a later change to the tuning record does not reach the line
// lengths of this lattice.
void LatticeView::Awake()
{
    const Control::GameDef& def = Control::GameDef::Get();
    _nodeWidth = def.RotorWidth;
    _gridPointWidth = def.GridPointWidth;
    _itemPool = GetComponentInParent<ItemPool>(true);
}

// Brings a fresh copy into its starting state. Position, rotation and scale are set after the
// parenting, so they hold whatever the template or the change of parent left there. An object
// without a material or a Colorizer is still placed and named.
void LatticeView::Prepare(engine::GameObject& obj, std::string name, engine::Vector3 position,
                          engine::Vector3 scale, float animationSpeed, float delayScale)
{
    // Made transparent before anything else, so that the object does not show at full strength
    // while its fade-in is still waiting for its delay.
    if (auto* renderer = obj.GetComponent<engine::Renderer>(); renderer && renderer->GetMaterial())
        renderer->GetMaterial()->SetColor(renderer->GetMaterial()->GetColor().WithAlpha(0.0f));
    obj.GetTransform().SetParent(&GetTransform(), false);
    obj.SetName(std::move(name));
    obj.GetTransform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    obj.GetTransform().SetLocalPosition(position);
    obj.GetTransform().SetLocalScale(scale);
    if (auto* colorizer = obj.GetComponent<Items::Colorizer>())
    {
        const Control::GameDef& def = Control::GameDef::Get();
        // The fade's delay scale has a floor: 0.2 becomes 0.5, while 0.8 stays as it is. The waves
        // started by Init get the unclamped value.
        colorizer->Appear(def.MotionTime(FadeTime), def.MotionDelay(FadeDelay), colorizer->Ease(),
                          animationSpeed, std::max(delayScale, 0.5f));
    }
}

// The lists and counts are reset before the early returns, so an empty or refused lattice reads as
// 0 x 0 and DestroyGrid finds nothing to do.
void LatticeView::Init(std::int64_t h, std::int64_t v, float d, float animationSpeed, float delayScale)
{
    _gridLinesHorizontal.clear();
    _gridLinesVertical.clear();
    _gridPoints.clear();
    _rows = 0;
    _columns = 0;
    if (h <= 0 || v <= 0) return;
    // Far-apart coordinates make a board whose lattice would be millions of objects: show the
    // board without one.
    if (h > MaxGridPoints || v > MaxGridPoints || h * v > MaxGridPoints)
    {
        // Each count is tested alone before the product, so h * v is at most 2500 * 2500 = 6250000
        // when it is computed and cannot overflow. 50 x 50 passes, 50 x 51 = 2550 is refused.
        engine::Log::Warning("The lattice of " + std::to_string(h) + " x " + std::to_string(v) +
                             " points is too large to draw; the board is shown without it");
        return;
    }
    // Awake may have found no pool, for instance if the lattice was not yet below one. Without a
    // pool the lines are left out, but the points are still made.
    if (!_itemPool) _itemPool = GetComponentInParent<ItemPool>(true);
    const engine::Vector3 latticeScale = GetTransform().LocalScale();
    const float hf = static_cast<float>(h);
    const float vf = static_cast<float>(v);

    // A row line spans the columns, so it needs two of them to have a length. With v = 4 and d = 1
    // the columns stand at 0 to 3, the length is 3 and the line is placed at its middle, x = 1.5.
    if (v >= 2 && _itemPool)
    {
        const float length = static_cast<float>(v - 1) * d;
        _gridLinesHorizontal.reserve(static_cast<std::size_t>(h));
        for (std::int64_t i = 0; i < h; ++i)
        {
            engine::GameObject* line = _itemPool->GetGridLine(&GetTransform());
            // Stopping at the first failure keeps a missing template from logging the same error
            // for each row. Lines made so far stay.
            if (!line) break;
            _gridLinesHorizontal.emplace_back(line);
            Prepare(*line, "GridLineHorizontal " + std::to_string(i),
                    {length / 2.0f, static_cast<float>(i) * d, ZOffset},
                    Mul(latticeScale, {length * _nodeWidth - _gridPointWidth, GridLineScale, GridLineScale}),
                    animationSpeed, delayScale);
            if (auto* transit = line->GetComponent<Tween::GridTransit>())
                transit->WaveIn(static_cast<float>(i), hf, {1.0f, 0.0f, 0.0f}, engine::EaseKind::OutSine,
                                animationSpeed, delayScale);
        }
    }
    // The same with the axes swapped: the length comes from the row count, and the long side of
    // the scale is y.
    if (h >= 2 && _itemPool)
    {
        const float length = static_cast<float>(h - 1) * d;
        _gridLinesVertical.reserve(static_cast<std::size_t>(v));
        for (std::int64_t j = 0; j < v; ++j)
        {
            engine::GameObject* line = _itemPool->GetGridLine(&GetTransform());
            if (!line) break;
            _gridLinesVertical.emplace_back(line);
            Prepare(*line, "GridLineVertical " + std::to_string(j),
                    {static_cast<float>(j) * d, length / 2.0f, ZOffset},
                    Mul(latticeScale, {GridLineScale, length * _nodeWidth - _gridPointWidth, GridLineScale}),
                    animationSpeed, delayScale);
            if (auto* transit = line->GetComponent<Tween::GridTransit>())
                transit->WaveIn(static_cast<float>(j), vf, {0.0f, 1.0f, 0.0f}, engine::EaseKind::OutSine,
                                animationSpeed, delayScale);
        }
    }

    _rows = h;
    _columns = v;
    _gridPoints.reserve(static_cast<std::size_t>(h * v));
    const float count = static_cast<float>(h * v);
    for (std::int64_t i = 0; i < h; ++i)
        for (std::int64_t j = 0; j < v; ++j)
        {
            engine::GameObject* point =
                GridPointPrefab ? GetScene().Instantiate(GridPointPrefab, &GetTransform()) : nullptr;
            // A null is stored too, so the list keeps exactly h * v entries and point (i,j) stays
            // at index i * _columns + j. With 3 columns, (1,2) is entry 5.
            _gridPoints.emplace_back(point);
            if (!point) continue;
            Prepare(*point, "GridPoint (" + std::to_string(i) + "," + std::to_string(j) + ")",
                    {static_cast<float>(j) * d, static_cast<float>(i) * d, ZOffset},
                    engine::Vector3(GridPointScale), animationSpeed, delayScale);
            // Points with the same i + j share a wave index and so move together, which makes the
            // diagonal.
            if (auto* transit = point->GetComponent<Tween::GridTransit>())
                transit->WaveIn(static_cast<float>(i + j), count, {0.0f, -1.0f, 0.0f},
                                engine::EaseKind::OutBack, animationSpeed, delayScale);
        }
}

void LatticeView::DestroyGrid()
{
    // Leaving runs at speed and delay scale 1, whatever Init was given.
    const auto leave = [&](engine::GameObject& obj, float index, float count, engine::Vector3 dir)
    {
        if (auto* transit = obj.GetComponent<Tween::GridTransit>())
            transit->WaveOut(index, count, dir, engine::EaseKind::InSine, 1.0f, 1.0f);
        if (auto* colorizer = obj.GetComponent<Items::Colorizer>())
            colorizer->Fade(FadeTime, 0.0f, colorizer->Ease(), {});
    };
    const auto lines = [&](std::vector<engine::Handle<engine::GameObject>>& list, engine::Vector3 dir)
    {
        const float count = static_cast<float>(list.size());
        for (std::size_t k = 0; k < list.size(); ++k)
            if (engine::GameObject* line = list[k].Get())
            {
                leave(*line, static_cast<float>(k), count, dir);
                if (_itemPool)
                    _itemPool->ReleaseGridLines(line, ReleaseDelay);
                else
                    GetScene().Destroy(line, ReleaseDelay);
            }
        // The handles go at once, although the lines themselves stay in the scene until the
        // release delay has passed.
        list.clear();
    };
    lines(_gridLinesHorizontal, {-1.0f, 0.0f, 0.0f});
    lines(_gridLinesVertical, {0.0f, -1.0f, 0.0f});

    // Init sets the counts just before it fills the points, so the index below stays inside the
    // list.
    const float count = static_cast<float>(_rows * _columns);
    for (std::int64_t i = 0; i < _rows; ++i)
        for (std::int64_t j = 0; j < _columns; ++j)
            if (engine::GameObject* point = _gridPoints[static_cast<std::size_t>(i * _columns + j)].Get())
            {
                leave(*point, static_cast<float>(i + j), count, {0.0f, 1.0f, 0.0f});
                GetScene().Destroy(point, ReleaseDelay);
            }
}

} // namespace View::Game
