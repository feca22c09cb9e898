#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Builders
{

// Makes the fields between a new node and its nearest neighbours on the same row and column,
// and records which fields cross each other.
//
// Every field is found from either end: it is entered under (parent position, Direction) and
// under (connected position, opposite). Each interior grid point of a field (the points
// strictly between its nodes) remembers the first field that claimed it; a second field
// claiming the same point crosses the first, and both enter each other's Overlap.
//
// The builder owns its fields. A removed field is kept alive (detached) until the builder
// goes, so a pointer still held elsewhere never dangles.
class FieldBuilder
{
public:
    FieldBuilder() = default;
    FieldBuilder(const FieldBuilder&) = delete;
    FieldBuilder& operator=(const FieldBuilder&) = delete;

    // False when a node at `pos` would stand strictly between the two nodes of an existing
    // field: that field cannot be entered again in its nodes, so such a node is refused.
    static bool CanAddNode(Core::Data::Point pos, const Items::NodeMap& nodeMap);

    // AddField for each direction, in the order Up, Down, Left, Right.
    void BuildFields(Items::Node& node, const Items::NodeMap& nodeMap);
    // Removes every field of the node.
    void DestroyFields(Items::Node& node);

    // The field leaving the node at `pos` in `dir`, or nullptr.
    Items::Field* GetFieldAt(Core::Data::Point pos, Core::Data::Direction dir) const;
    // The first field that claimed the interior point `pos`, or nullptr.
    Items::Field* OccupiedFieldAt(Core::Data::Point pos) const;

    // Every field, in the order made.
    const Items::FieldSet& Fields() const { return _fields; }

    // The first node at 1 to 9 steps from `start` in `dir`, or nullptr. The walk never wraps
    // past the ends of the coordinate range.
    static Items::Node* NearestNode(const Items::Node& start, Core::Data::Direction dir,
                                    const Items::NodeMap& nodeMap);

    void AddField(Items::Node& node, Core::Data::Direction dir, const Items::NodeMap& nodeMap);
    void RemoveField(Items::Field* field);

private:
    void AddOccupied(Items::Field& field);

    std::unordered_map<Core::Data::PointDir, Items::Field*> _fieldMap;
    std::unordered_map<Core::Data::Point, Items::Field*> _occupiedFields;
    Items::FieldSet _fields;
    std::vector<std::unique_ptr<Items::Field>> _ownedFields;
};

} // namespace Core::Builders
