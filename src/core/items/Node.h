#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/items/IBoardItem.h"

namespace Core::Items
{

class Field;

// A node on a grid point. It knows its fields by the direction in which they leave it, in the
// order they were entered: the island flood fill and the push path follow that order.
class Node final : public IBoardItem
{
public:
    using FieldMap = Core::Data::OrderedMap<Core::Data::Direction, Field*>;

    Node(Core::Data::Point pos, bool final);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Core::Data::Point Position() const override { return _position; }
    std::int32_t Length() const override { return 0; }
    Core::Data::Direction Direction() const override { return Core::Data::Direction::None; }
    bool IsEnabled() const override { return true; }

    // The node the player must reach to win.
    bool Final() const { return _final; }
    void SetFinal(bool final) { _final = final; }

    // The node's fields by direction, at most one per direction, in the order entered.
    const FieldMap& Fields() const { return _fields; }

    // The node's fields that carry an arc, in the order of Fields().
    std::vector<Field*> Connections() const;
    // True when the node has a field in `dir` and no arc lies on it.
    bool HasConnection(Core::Data::Direction dir) const;
    // The direction of end's position seen from this node; None when equal or not on one
    // row or column.
    Core::Data::Direction GetDirection(const Node& end) const;
    // Signed distance along the row or column: dx when it is not 0, else dy.
    std::int32_t GetDistance(const Node& end) const;
    // True, with the field, when the node has a field leaving it in `dir`. Callers pass the
    // node's own position as `pos`.
    bool GetField(Core::Data::Point pos, Core::Data::Direction dir, Field*& field) const;
    // The field in `dir` disconnects itself from both its nodes; nothing happens when the
    // node has no field there.
    void DisconnectField(Core::Data::Direction dir);

    // The position's text form, e.g. (2,0).
    std::string ToString() const;

    // Nodes are equal when their positions are.
    friend bool operator==(const Node& a, const Node& b) { return a._position == b._position; }

private:
    friend class Field; // a field enters and removes itself in its nodes

    Core::Data::Point _position;
    bool _final;
    FieldMap _fields;
};

// The nodes of one board by position.
using NodeMap = std::unordered_map<Core::Data::Point, Node*>;

// Hashes a node held by pointer with the node's own hash (its position's). Nodes of one board
// have distinct positions, so pointer identity and node equality agree.
struct NodeHash
{
    std::size_t operator()(const Node* node) const noexcept;
};

using NodeSet = Core::Data::OrderedSet<Node*, NodeHash>;

} // namespace Core::Items

template <> struct std::hash<Core::Items::Node>
{
    std::size_t operator()(const Core::Items::Node& n) const noexcept
    {
        return std::hash<Core::Data::Point>{}(n.Position());
    }
};
