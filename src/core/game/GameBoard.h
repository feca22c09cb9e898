#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/IslandSet.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/game/Grid.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/records/Level.h"

namespace Core::Game
{

// One playable board: its grid of nodes and fields, the arcs lying on fields, the start node
// and the islands. It is the only place where arcs are laid on and taken off fields, so it
// keeps the arc set and the islands in step with every change. It owns every item.
class GameBoard
{
public:
    explicit GameBoard(Level metadata);
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // Adds the node to the grid and, when accepted, gives it a one-node island. False for an
    // occupied position or a node that would split an existing field (the node is dropped).
    bool PlaceNode(std::unique_ptr<Items::Node> node);

    // Creates an arc on the field leaving the node at `pos` in `dir` (either end of the field
    // may be named). False when the node or field is missing or the arc cannot be placed.
    bool CreateArc(Core::Data::Point pos, Core::Data::Direction dir);
    bool CreateArc(Items::Field* field);

    // Lays `arc` (pulled) on `field` when the placement rule allows it; joins the islands.
    bool Push(Items::Arc* arc, Items::Field* field);
    // Takes `arc` off its field and splits the islands along it; false when already pulled.
    bool Pull(Items::Arc* arc);

    Items::Arc* GetArcAt(Core::Data::Point pos, Core::Data::Direction dir) const;
    Items::Field* GetFieldAt(Core::Data::Point pos, Core::Data::Direction dir) const;
    Items::Node* NodeAt(Core::Data::Point pos) const;

    // The two nodes are in the same island.
    bool IsConnected(const Items::Node* start, const Items::Node* end) const;

    // The text picture of the board with the given fields marked; nothing when the board is
    // too large to draw (see BoardPrinter).
    std::optional<std::string> GetBoard(std::span<Items::Field* const> pullFields,
                                        std::span<Items::Field* const> pushFields) const;

    // The arcs that lie on fields, in the order they were laid there.
    const Core::Data::OrderedSet<Items::Arc*>& Arcs() const { return _arcs; }
    const Items::NodeSet& Nodes() const { return _grid.Nodes(); }
    const Items::FieldSet& Fields() const { return _grid.Fields(); }

    Items::Node* StartNode() const { return _startNode; }
    void SetStartNode(Items::Node* node) { _startNode = node; }
    // The island of the start node; nullptr before the start node is set.
    Core::Data::Island* StartIsland() const;

    Core::Data::IslandSet& IslandSet() { return _islandSet; }
    const Core::Data::IslandSet& IslandSet() const { return _islandSet; }

    // The grid's extent, refreshed after every node placement.
    Core::Data::Point Size() const { return _size; }
    // The level record the board was built from.
    const Level& Metadata() const { return _metadata; }

    const Game::Grid& GetGrid() const { return _grid; }

private:
    Game::Grid _grid;
    std::vector<std::unique_ptr<Items::Arc>> _ownedArcs;
    Core::Data::OrderedSet<Items::Arc*> _arcs;
    Items::Node* _startNode = nullptr;
    Core::Data::IslandSet _islandSet;
    Core::Data::Point _size;
    Level _metadata;
};

} // namespace Core::Game
