#pragma once
// Places, sizes and turns one node, field or arc view from its model item, under the puzzle
// object whose PuzzleScale gives the grid spacing (GameDef::Scaling) and node width
// (GameDef::NodeScaling).
//
//   SetNode(node)   local position = grid position x Scaling, uniform scale NodeScaling, no turn
//   SetField(field) / SetArc(arc)   relative to the origin node the view hangs under: half the
//                   length along the item's direction, turned to that direction (the template's
//                   long axis is x), stretched to Scaling x length - NodeScaling, so the item
//                   spans the gap between the two node bodies
//   Length          half the item's length in scene units (0 for a node)

#include "core/data/Direction.h"
#include "engine/scene/Component.h"

namespace Core::Items
{
class Arc;
class Field;
class Node;
} // namespace Core::Items

namespace View::Game
{

class PuzzleScale;

class ScaleScript : public engine::Component
{
public:
    float Length = 0.0f;

    void SetNode(const Core::Items::Node& node);
    void SetArc(const Core::Items::Arc& arc);
    void SetField(const Core::Items::Field& field);

private:
    void SetItem(int length, Core::Data::Direction dir);
    PuzzleScale* _puzzleScale = nullptr;
};

} // namespace View::Game
