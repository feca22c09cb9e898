#include "core/builders/FieldBuilder.h"

#include <cstdint>
#include <limits>

#include "core/data/DirectionExtensions.h"
#include "core/data/Directions.h"

namespace Core::Builders
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::Point;
using Items::Field;
using Items::Node;

namespace
{

// The first node 1 to MaxLength - 1 steps from `start` in `dir`. Points beyond the ends of the
// 32-bit range are not on the board: the walk stops there instead of wrapping to the other
// side.
Node* NearestFrom(Point start, Direction dir, const Items::NodeMap& nodeMap)
{
    const Point v = DirectionExtensions::ToPoint(dir);
    if (v == Point::Zero) return nullptr;
    for (std::int64_t k = 1; k < Field::MaxLength; ++k)
    {
        const std::int64_t x = start.x + k * v.x;
        const std::int64_t y = start.y + k * v.y;
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max() ||
            y < std::numeric_limits<std::int32_t>::min() || y > std::numeric_limits<std::int32_t>::max())
            return nullptr;
        auto it = nodeMap.find(Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        if (it != nodeMap.end()) return it->second;
    }
    return nullptr;
}

// True when `p` is one of the grid points strictly between the field's two nodes.
bool IsInterior(const Field& field, Point p)
{
    const Point from = field.Position();
    const Point to = field.ConnectedPosition();
    if (DirectionExtensions::IsHorizontal(field.Direction()))
        return p.y == from.y && p.x > from.x && p.x < to.x;
    return p.x == from.x && p.y > from.y && p.y < to.y;
}

} // namespace

bool FieldBuilder::CanAddNode(Point pos, const Items::NodeMap& nodeMap)
{
    for (Direction dir : Data::Directions::DirectionList)
    {
        // The nearest node in `dir` already holding a field that points back at `pos` has
        // that field passing through `pos`: no node lies between the two (it is the nearest)
        // and the field's far end is not `pos` (no node stands there yet).
        const Node* other = NearestFrom(pos, dir, nodeMap);
        if (other != nullptr && other->Fields().ContainsKey(DirectionExtensions::Opposite(dir))) return false;
    }
    return true;
}

Node* FieldBuilder::NearestNode(const Node& start, Direction dir, const Items::NodeMap& nodeMap)
{
    return NearestFrom(start.Position(), dir, nodeMap);
}

void FieldBuilder::BuildFields(Node& node, const Items::NodeMap& nodeMap)
{
    for (Direction dir : Data::Directions::All())
        AddField(node, dir, nodeMap);
}

void FieldBuilder::DestroyFields(Node& node)
{
    for (Field* field : node.Fields().Values())
        RemoveField(field);
}

void FieldBuilder::AddField(Node& node, Direction dir, const Items::NodeMap& nodeMap)
{
    Node* other = NearestNode(node, dir, nodeMap);
    if (other == nullptr) return;
    // The partner already holding a field towards this node would be entered twice; the grid
    // refuses such a node before it gets here (CanAddNode).
    if (other->Fields().ContainsKey(DirectionExtensions::Opposite(dir))) return;

    const std::int32_t length = node.GetDistance(*other);

    if (Field* const* existing = node.Fields().Find(dir)) RemoveField(*existing);

    Node* parent = &node;
    Node* connected = other;
    if (DirectionExtensions::IsDownLeft(dir)) std::swap(parent, connected);

    auto owned = std::make_unique<Field>(length, *parent, *connected);
    Field* field = owned.get();
    _ownedFields.push_back(std::move(owned));

    _fieldMap[field->PointDir()] = field;
    _fieldMap[field->ConnectedPointDir()] = field;
    _fields.Add(field);

    AddOccupied(*field);
}

void FieldBuilder::AddOccupied(Field& field)
{
    const Point v = DirectionExtensions::ToPoint(field.Direction());
    for (std::int32_t i = 1; i < field.Length(); ++i)
    {
        const Point p = field.Position() + i * v;
        auto it = _occupiedFields.find(p);
        if (it == _occupiedFields.end())
        {
            _occupiedFields.emplace(p, &field);
        }
        else if (it->second != &field)
        {
            it->second->AddOverlap(&field);
            field.AddOverlap(it->second);
        }
    }
}

void FieldBuilder::RemoveField(Field* field)
{
    if (field == nullptr || !_fields.Contains(field)) return;

    field->DisconnectNodes();

    for (const auto& key : {field->PointDir(), field->ConnectedPointDir()})
        if (auto it = _fieldMap.find(key); it != _fieldMap.end() && it->second == field) _fieldMap.erase(it);
    _fields.Remove(field);

    // Release the interior points. A point that a crossing field also passes through is handed
    // to that field, so a field added there later still finds the crossing.
    const Point v = DirectionExtensions::ToPoint(field->Direction());
    for (std::int32_t i = 1; i < field->Length(); ++i)
    {
        const Point p = field->Position() + i * v;
        auto it = _occupiedFields.find(p);
        if (it == _occupiedFields.end() || it->second != field) continue;
        _occupiedFields.erase(it);
        for (Field* crossing : field->Overlap())
        {
            if (_fields.Contains(crossing) && IsInterior(*crossing, p))
            {
                _occupiedFields.emplace(p, crossing);
                break;
            }
        }
    }

    for (Field* crossing : field->Overlap())
        crossing->RemoveOverlap(field);
}

Field* FieldBuilder::GetFieldAt(Point pos, Direction dir) const
{
    auto it = _fieldMap.find(Core::Data::PointDir{pos, dir});
    return it == _fieldMap.end() ? nullptr : it->second;
}

Field* FieldBuilder::OccupiedFieldAt(Point pos) const
{
    auto it = _occupiedFields.find(pos);
    return it == _occupiedFields.end() ? nullptr : it->second;
}

} // namespace Core::Builders
