/*
 * Indexes nodes by position and tracks the extent they cover, while the field builder makes and
 * looks up the fields between them. AddNode tests for refusal first, then enters the node in the
 * map, the ordered set and the bounds before its fields are built. RemoveNode undoes those entries
 * but leaves the node in _ownedNodes, so pointers to it held elsewhere stay valid until the grid
 * is destroyed.
 */
#include "core/game/Grid.h"

#include <algorithm>
#include <utility>

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::Point;

bool Grid::AddNode(std::unique_ptr<Items::Node> node)
{
    if (node == nullptr || _nodeMap.contains(node->Position())) return false;
    if (!Builders::FieldBuilder::CanAddNode(node->Position(), _nodeMap)) return false;
    Items::Node* raw = node.get();
    _ownedNodes.push_back(std::move(node));
    _nodeMap.emplace(raw->Position(), raw);
    _nodes.Add(raw);
    const Point pos = raw->Position();
    // Also true for the first node after the grid was emptied, so bounds left from removed nodes
    // are overwritten and not merged.
    if (_nodes.Count() == 1)
    {
        _minX = _maxX = pos.x;
        _minY = _maxY = pos.y;
    }
    else
    {
        _minX = std::min<std::int64_t>(_minX, pos.x);
        _maxX = std::max<std::int64_t>(_maxX, pos.x);
        _minY = std::min<std::int64_t>(_minY, pos.y);
        _maxY = std::max<std::int64_t>(_maxY, pos.y);
    }
    _fieldBuilder.BuildFields(*raw, _nodeMap);
    return true;
}

bool Grid::RemoveNode(Point pos)
{
    auto it = _nodeMap.find(pos);
    if (it == _nodeMap.end()) return false;
    Items::Node* node = it->second;
    _nodeMap.erase(it);
    _nodes.Remove(node);
    _fieldBuilder.DestroyFields(*node);
    RecomputeBounds();
    return true;
}

Items::Node* Grid::NodeAt(Point pos) const
{
    return NodeAt(pos, _nodeMap);
}

Items::Node* Grid::NodeAt(Point pos, const Items::NodeMap& nodeMap)
{
    auto it = nodeMap.find(pos);
    return it == nodeMap.end() ? nullptr : it->second;
}

bool Grid::HasNodeAt(Point pos) const
{
    return _nodeMap.contains(pos);
}

Items::Field* Grid::GetFieldAt(Point pos, Direction dir) const
{
    return _fieldBuilder.GetFieldAt(pos, dir);
}

Items::Arc* Grid::GetArcAt(Point pos, Direction dir) const
{
    const Items::Field* field = GetFieldAt(pos, dir);
    return field != nullptr ? field->Arc() : nullptr;
}

Point Grid::Size() const
{
    if (_nodes.Empty()) return Point::Zero;
    // The same extent as Point::Boundary of the positions, clamped in the same way.
    const Point corners[] = {{static_cast<std::int32_t>(_minX), static_cast<std::int32_t>(_minY)},
                             {static_cast<std::int32_t>(_maxX), static_cast<std::int32_t>(_maxY)}};
    // Nodes at (2,1), (5,3) and (4,0) give corners (2,0) and (5,3), hence size (3,3).
    return Point::Boundary(corners);
}

// With no nodes left the old bounds remain; Size() checks for emptiness and the next AddNode
// starts them afresh.
void Grid::RecomputeBounds()
{
    bool first = true;
    for (const Items::Node* node : _nodes)
    {
        const Point pos = node->Position();
        _minX = first ? pos.x : std::min<std::int64_t>(_minX, pos.x);
        _maxX = first ? pos.x : std::max<std::int64_t>(_maxX, pos.x);
        _minY = first ? pos.y : std::min<std::int64_t>(_minY, pos.y);
        _maxY = first ? pos.y : std::max<std::int64_t>(_maxY, pos.y);
        first = false;
    }
}

} // namespace Core::Game
