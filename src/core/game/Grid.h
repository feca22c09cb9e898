#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/builders/FieldBuilder.h"
#include "core/data/Direction.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Game
{

// The nodes of one board by position, and their fields. The grid owns its nodes (a removed
// node stays alive, detached, until the grid goes); the field builder owns the fields.
class Grid
{
public:
    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Enters the node and builds its fields. False, with nothing changed, when a node already
    // stands at its position or when it would stand strictly between two nodes that a field
    // already joins (that field cannot be split; lay the nodes out so that no node comes
    // between two earlier ones of its row or column).
    bool AddNode(std::unique_ptr<Items::Node> node);
    // Removes the node and its fields; the neighbours that lose a field are not joined.
    bool RemoveNode(Core::Data::Point pos);

    Items::Node* NodeAt(Core::Data::Point pos) const;
    static Items::Node* NodeAt(Core::Data::Point pos, const Items::NodeMap& nodeMap);
    bool HasNodeAt(Core::Data::Point pos) const;

    // The field leaving the node at `pos` in `dir`, or nullptr.
    Items::Field* GetFieldAt(Core::Data::Point pos, Core::Data::Direction dir) const;
    // The arc on that field, or nullptr.
    Items::Arc* GetArcAt(Core::Data::Point pos, Core::Data::Direction dir) const;

    // Every node, in the order added.
    const Items::NodeSet& Nodes() const { return _nodes; }
    const Items::FieldSet& Fields() const { return _fieldBuilder.Fields(); }
    // The extent of the node positions: (max x - min x, max y - min y); (0,0) when empty.
    Core::Data::Point Size() const;

    const Builders::FieldBuilder& GetFieldBuilder() const { return _fieldBuilder; }

private:
    // The bounds of the node positions, kept as nodes arrive (and recomputed when one goes), so
    // that asking for the size after every placement keeps building a board linear.
    void RecomputeBounds();

    std::int64_t _minX = 0;
    std::int64_t _maxX = 0;
    std::int64_t _minY = 0;
    std::int64_t _maxY = 0;
    Items::NodeMap _nodeMap;
    Builders::FieldBuilder _fieldBuilder;
    Items::NodeSet _nodes;
    std::vector<std::unique_ptr<Items::Node>> _ownedNodes;
};

} // namespace Core::Game
