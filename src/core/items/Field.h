#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/data/Direction.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/items/IBoardItem.h"

namespace Core::Items
{

class Arc;
class Node;
class Field;

// Hashes a field held by pointer with the field's own hash (its PointDir's). Fields of one
// board have distinct keys, so pointer identity and field equality agree.
struct FieldHash
{
    std::size_t operator()(const Field* field) const noexcept;
};

using FieldSet = Core::Data::OrderedSet<Field*, FieldHash>;

// The straight gap between two nodes on a row or column with no node between them: the only
// place an arc can lie. The lower (vertical) or left (horizontal) node is its parent.
class Field final : public IBoardItem
{
public:
    // Partner nodes are looked for at distances 1 to MaxLength - 1.
    static constexpr std::int32_t MaxLength = 10;

    // Enters itself into both nodes' fields: under Direction in the parent, under the opposite
    // in the connected node. The nodes must not already hold a field under those directions.
    Field(std::int32_t length, Node& parentNode, Node& connectedNode);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Core::Data::Point Position() const override;
    std::int32_t Length() const override { return _length; }
    Core::Data::Direction Direction() const override { return _direction; }
    bool IsEnabled() const override { return true; }

    Core::Data::Point ConnectedPosition() const;
    Node* ParentNode() const { return _parentNode; }
    Node* ConnectedNode() const { return _connectedNode; }
    // (parent position, Direction).
    Core::Data::PointDir PointDir() const { return _pointDir; }
    // (connected position, opposite of Direction).
    Core::Data::PointDir ConnectedPointDir() const { return _connectedPointDir; }

    // The arc lying on the field, or nullptr.
    Items::Arc* Arc() const { return _arc; }
    bool HasArc() const { return _arc != nullptr; }

    // The fields that cross this one, in the order the crossings were found.
    const FieldSet& Overlap() const { return _overlap; }
    void AddOverlap(Field* other);
    void RemoveOverlap(Field* other);

    // The one placement rule: no arc here, the arc's length, and no crossing field carrying
    // an arc.
    bool ValidPlacement(const Items::Arc& arc) const;
    void ConnectArc(Items::Arc* arc);
    void DisconnectArc(Items::Arc* arc);
    // Leaves both nodes' fields.
    void DisconnectNodes();
    // The connected node when `dir` is the field's direction, otherwise the parent: the end
    // of the field that lies in the pulling direction.
    Node* Root(Core::Data::Direction dir) const;
    bool ContainsNode(const Node& node) const;

    // "(px,py) -> (cx,cy) [length]".
    std::string ToString() const;

    // Fields are equal when their PointDir keys are.
    friend bool operator==(const Field& a, const Field& b) { return a._pointDir == b._pointDir; }

private:
    std::int32_t _length;
    Node* _parentNode;
    Node* _connectedNode;
    Core::Data::Direction _direction;
    Core::Data::PointDir _pointDir;
    Core::Data::PointDir _connectedPointDir;
    Items::Arc* _arc = nullptr;
    FieldSet _overlap;
};

} // namespace Core::Items

template <> struct std::hash<Core::Items::Field>
{
    std::size_t operator()(const Core::Items::Field& f) const noexcept
    {
        return std::hash<Core::Data::PointDir>{}(f.PointDir());
    }
};
