/*
 * Keeps a board's grid, arcs and islands in step as arcs move. Both CreateArc overloads end in
 * Push, which puts the arc on its field and calls Pull first for an arc that still lies elsewhere.
 * Push and Pull each change the field, the arc set and the island set together, so code that moved
 * an arc directly would leave them disagreeing. Lookups by position go to the grid.
 */
#include "core/game/GameBoard.h"

#include <utility>

#include "core/builders/BoardPrinter.h"

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::Point;

GameBoard::GameBoard(Level metadata) : _metadata(std::move(metadata)) {}

bool GameBoard::PlaceNode(std::unique_ptr<Items::Node> node)
{
    // The pointer is taken before ownership moves to the grid; after a refusal the node may be
    // gone, so raw is used only when placed.
    Items::Node* raw = node.get();
    const bool placed = _grid.AddNode(std::move(node));
    _size = _grid.Size();
    if (placed) _islandSet.Add(raw);
    return placed;
}

bool GameBoard::CreateArc(Point pos, Direction dir)
{
    const Items::Node* node = _grid.NodeAt(pos);
    Items::Field* field = nullptr;
    if (node == nullptr || !node->GetField(pos, dir, field)) return false;
    return CreateArc(field);
}

bool GameBoard::CreateArc(Items::Field* field)
{
    if (field == nullptr || field->HasArc()) return false;
    auto arc = std::make_unique<Items::Arc>(*field);
    // Only an arc that was placed stays with the board; a refused one is dropped again.
    if (!Push(arc.get(), field)) return false;
    _ownedArcs.push_back(std::move(arc));
    return true;
}

bool GameBoard::Push(Items::Arc* arc, Items::Field* field)
{
    // The placement rule is asked before anything moves, so a refused arc stays where it was.
    if (arc == nullptr || field == nullptr || !field->ValidPlacement(*arc)) return false;
    // An arc still lying elsewhere leaves its old field (and the islands split there) first,
    // so the arc set and the islands never disagree with the fields.
    if (!arc->IsPulled()) Pull(arc);
    arc->Push(field);
    _arcs.Add(arc);
    _islandSet.Connect(*field);
    return true;
}

bool GameBoard::Pull(Items::Arc* arc)
{
    if (arc == nullptr || arc->IsPulled()) return false;
    // The field is read before arc->Pull() detaches the arc, since the islands are split along it
    // afterwards.
    Items::Field* field = arc->Field();
    _arcs.Remove(arc);
    arc->Pull();
    _islandSet.Disconnect(*field);
    return true;
}

Items::Arc* GameBoard::GetArcAt(Point pos, Direction dir) const
{
    return _grid.GetArcAt(pos, dir);
}

Items::Field* GameBoard::GetFieldAt(Point pos, Direction dir) const
{
    return _grid.GetFieldAt(pos, dir);
}

Items::Node* GameBoard::NodeAt(Point pos) const
{
    return _grid.NodeAt(pos);
}

bool GameBoard::IsConnected(const Items::Node* start, const Items::Node* end) const
{
    return _islandSet.IsConnected(start, end);
}

std::optional<std::string> GameBoard::GetBoard(std::span<Items::Field* const> pullFields,
                                               std::span<Items::Field* const> pushFields) const
{
    return Builders::BoardPrinter::GetBoard(_size, Nodes().Items(), _arcs.Items(), pullFields, pushFields);
}

Core::Data::Island* GameBoard::StartIsland() const
{
    return _startNode != nullptr ? _islandSet.Get(_startNode) : nullptr;
}

} // namespace Core::Game
