#pragma once
// The lattice behind a board: one horizontal line per row, one vertical line per column and a
// point at every crossing, on a child of the puzzle object. Each lattice object is faded in by
// its Colorizer and waved in by its GridTransit; DestroyGrid waves them out, fades them and
// destroys them 1.5 s later.
//
//   Init(h, v, d, animationSpeed, delayScale)  h rows and v columns d apart: "GridLineHorizontal i"
//                 (only when v >= 2), "GridLineVertical j" (only when h >= 2), and
//                 "GridPoint (i,j)" (row first) at (j d, i d, ZOffset); lines wave in along +x
//                 and +y, points along -y as a diagonal wave from row 0, column 0
//   DestroyGrid() the current lattice leaves
//
// Counts are taken in 64 bits; a lattice of more than MaxGridPoints points (a board stretched
// by far-apart coordinates) is not drawn at all, with a warning, instead of creating millions
// of objects. The widths it subtracts at the line ends come from the tuning record
// (GameDef::RotorWidth, GameDef::GridPointWidth), the sizes the scene's templates are built with.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Template.h"

namespace engine
{
class GameObject;
}

namespace View::Game
{

class ItemPool;

class LatticeView : public engine::Component
{
public:
    static constexpr float GridLineScale = 0.15f;
    static constexpr float GridPointScale = 0.2f;
    // The most grid points a lattice may have (a 50 x 50 board): its wave-in and fade take two
    // tweens a point, which keeps a few such boards well inside the game's tween capacity.
    static constexpr std::int64_t MaxGridPoints = 2500;

    engine::Template GridPointPrefab;
    float ZOffset = 0.5f;
    float FadeTime = 2.0f;
    float FadeDelay = 1.0f;

    void Init(std::int64_t horizontalLinesCount, std::int64_t verticalLinesCount, float distanceBetweenLines,
              float animationSpeed, float delayScale);
    void DestroyGrid();

    const std::vector<engine::Handle<engine::GameObject>>& HorizontalLines() const
    {
        return _gridLinesHorizontal;
    }
    const std::vector<engine::Handle<engine::GameObject>>& VerticalLines() const
    {
        return _gridLinesVertical;
    }
    // Row-major, Rows() x Columns().
    const std::vector<engine::Handle<engine::GameObject>>& GridPoints() const { return _gridPoints; }
    std::int64_t Rows() const { return _rows; }
    std::int64_t Columns() const { return _columns; }

protected:
    void Awake() override;

private:
    void Prepare(engine::GameObject& obj, std::string name, engine::Vector3 position, engine::Vector3 scale,
                 float animationSpeed, float delayScale);

    std::vector<engine::Handle<engine::GameObject>> _gridLinesHorizontal;
    std::vector<engine::Handle<engine::GameObject>> _gridLinesVertical;
    std::vector<engine::Handle<engine::GameObject>> _gridPoints;
    std::int64_t _rows = 0;
    std::int64_t _columns = 0;
    float _nodeWidth = 1.0f;
    float _gridPointWidth = 0.0f;
    ItemPool* _itemPool = nullptr;
};

} // namespace View::Game
