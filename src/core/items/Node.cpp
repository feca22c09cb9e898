/*
 * Answers questions about a grid point and the fields leaving it. The code here only reads the
 * field map: fields enter and remove themselves, so DisconnectField asks the field to do it, which
 * clears both ends together. Direction and distance to another node come from subtracting
 * positions.
 */
#include "core/items/Node.h"

#include "core/items/Field.h"

namespace Core::Items
{

using Core::Data::Point;

Node::Node(Point pos, bool final) : _position(pos), _final(final) {}

std::vector<Field*> Node::Connections() const
{
    std::vector<Field*> connections;
    for (const auto& [dir, field] : _fields)
        if (field->HasArc()) connections.push_back(field);
    return connections;
}

bool Node::HasConnection(Core::Data::Direction dir) const
{
    Field* const* field = _fields.Find(dir);
    return field != nullptr && !(*field)->HasArc();
}

Core::Data::Direction Node::GetDirection(const Node& end) const
{
    return (end._position - _position).ToDirection();
}

std::int32_t Node::GetDistance(const Node& end) const
{
    const Point d = end._position - _position;
    // From (1,4) to (1,2) this gives -2. For nodes on neither a shared row nor column, dy is
    // ignored.
    return d.x != 0 ? d.x : d.y;
}

bool Node::GetField(Point pos, Core::Data::Direction dir, Field*& field) const
{
    // `pos` matters only in this branch; the lookup by direction below ignores it. `field` is left
    // untouched whenever the result is false.
    if (dir == Core::Data::Direction::Down || dir == Core::Data::Direction::Left)
    {
        // Looked up by the key the field has at its connected (upper or right) end.
        const Core::Data::PointDir key{pos, dir};
        for (const auto& [d, candidate] : _fields)
        {
            if (candidate->ConnectedPointDir() == key)
            {
                field = candidate;
                return true;
            }
        }
        return false;
    }
    Field* const* found = _fields.Find(dir);
    if (found == nullptr) return false;
    field = *found;
    return true;
}

void Node::DisconnectField(Core::Data::Direction dir)
{
    // The call may erase the map entry that `field` points into, so `field` must not be used
    // afterwards.
    if (Field* const* field = _fields.Find(dir)) (*field)->DisconnectNodes();
}

std::string Node::ToString() const
{
    return _position.ToString();
}

std::size_t NodeHash::operator()(const Node* node) const noexcept
{
    return node != nullptr ? std::hash<Core::Data::Point>{}(node->Position()) : 0;
}

} // namespace Core::Items
