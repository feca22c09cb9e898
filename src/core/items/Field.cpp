/*
 * Joins two nodes and records the arc lying between them. The constructor derives the direction
 * from parent to connected node and registers the field with both, and DisconnectNodes takes those
 * entries out again. ConnectArc stores an arc without checking it, so ValidPlacement has to be
 * asked beforehand.
 */
#include "core/items/Field.h"

#include <cstdlib>

#include "core/data/DirectionExtensions.h"
#include "core/items/Arc.h"
#include "core/items/Node.h"

namespace Core::Items
{

using Core::Data::DirectionExtensions;

namespace
{

std::int32_t AbsoluteLength(std::int32_t length)
{
    // Fields are at most MaxLength - 1 long; the guard only keeps the negation defined.
    return length < 0 && length != INT32_MIN ? -length : length;
}

} // namespace

// _direction must be declared before the two PointDir members, which are built from it. With the
// parent at (0,0) and the connected node at (3,0), the parent lists the field under Right and the
// other node under Left.
Field::Field(std::int32_t length, Node& parentNode, Node& connectedNode)
    : _length(AbsoluteLength(length)), _parentNode(&parentNode), _connectedNode(&connectedNode),
      _direction(parentNode.GetDirection(connectedNode)), _pointDir(parentNode.Position(), _direction),
      _connectedPointDir(connectedNode.Position(), DirectionExtensions::Opposite(_direction))
{
    parentNode._fields.Set(_direction, this);
    connectedNode._fields.Set(DirectionExtensions::Opposite(_direction), this);
}

Core::Data::Point Field::Position() const
{
    return _parentNode->Position();
}

Core::Data::Point Field::ConnectedPosition() const
{
    return _connectedNode->Position();
}

// Records one side only; a crossing blocks placement both ways only when each field is added to
// the other.
void Field::AddOverlap(Field* other)
{
    _overlap.Add(other);
}

void Field::RemoveOverlap(Field* other)
{
    _overlap.Remove(other);
}

bool Field::ValidPlacement(const Items::Arc& arc) const
{
    if (_arc != nullptr || _length != arc.Length()) return false;
    for (const Field* crossing : _overlap)
        if (crossing->HasArc()) return false;
    return true;
}

void Field::ConnectArc(Items::Arc* arc)
{
    _arc = arc;
}

// The argument is ignored and whatever arc lies here is dropped, so call this only on the field
// the arc is on.
void Field::DisconnectArc(Items::Arc* /*arc*/)
{
    _arc = nullptr;
}

void Field::DisconnectNodes()
{
    // Only entries that still name this field are removed, so a node that meanwhile holds
    // another field in that direction keeps it.
    const auto opposite = DirectionExtensions::Opposite(_direction);
    if (Field* const* f = _parentNode->_fields.Find(_direction); f != nullptr && *f == this)
        _parentNode->_fields.Remove(_direction);
    if (Field* const* f = _connectedNode->_fields.Find(opposite); f != nullptr && *f == this)
        _connectedNode->_fields.Remove(opposite);
}

Node* Field::Root(Core::Data::Direction dir) const
{
    // A direction other than the field's own, even None or a perpendicular one, gives the parent.
    return dir == _direction ? _connectedNode : _parentNode;
}

bool Field::ContainsNode(const Node& node) const
{
    // Compares positions, not addresses.
    return node == *_parentNode || node == *_connectedNode;
}

std::size_t FieldHash::operator()(const Field* field) const noexcept
{
    return field != nullptr ? std::hash<Core::Data::PointDir>{}(field->PointDir()) : 0;
}

std::string Field::ToString() const
{
    return _parentNode->Position().ToString() + " -> " + _connectedNode->Position().ToString() + " [" +
           std::to_string(_length) + "]";
}

} // namespace Core::Items
