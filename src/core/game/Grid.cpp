#include "core/game/Grid.h"

#include <utility>

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::Point;

bool Grid::AddNode(std::unique_ptr<Items::Node> node)
{
    if (node == nullptr || _nodeMap.contains(node->Position()))
        return false;
    if (!Builders::FieldBuilder::CanAddNode(node->Position(), _nodeMap))
        return false;
    Items::Node* raw = node.get();
    _ownedNodes.push_back(std::move(node));
    _nodeMap.emplace(raw->Position(), raw);
    _nodes.Add(raw);
    _fieldBuilder.BuildFields(*raw, _nodeMap);
    return true;
}

bool Grid::RemoveNode(Point pos)
{
    auto it = _nodeMap.find(pos);
    if (it == _nodeMap.end())
        return false;
    Items::Node* node = it->second;
    _nodeMap.erase(it);
    _nodes.Remove(node);
    _fieldBuilder.DestroyFields(*node);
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
    std::vector<Point> positions;
    positions.reserve(_nodes.Count());
    for (const Items::Node* node : _nodes)
        positions.push_back(node->Position());
    return Point::Boundary(positions);
}

} // namespace Core::Game
