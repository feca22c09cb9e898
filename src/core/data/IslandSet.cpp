#include "core/data/IslandSet.h"

#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Data
{

void IslandSet::Add(Items::Node* node)
{
    _islandMap[node] = std::make_shared<Island>(node);
}

Island* IslandSet::Get(const Items::Node* node) const
{
    auto it = _islandMap.find(node);
    return it == _islandMap.end() ? nullptr : it->second.get();
}

std::shared_ptr<Island> IslandSet::GetShared(const Items::Node* node) const
{
    auto it = _islandMap.find(node);
    return it == _islandMap.end() ? nullptr : it->second;
}

void IslandSet::Connect(const Items::Field& field)
{
    std::shared_ptr<Island> parentIsland = GetShared(field.ParentNode());
    std::shared_ptr<Island> connectedIsland = GetShared(field.ConnectedNode());
    if (parentIsland == nullptr || connectedIsland == nullptr) return;
    // The connected node's island survives; the parent's is dropped from the map below.
    parentIsland->Join(*connectedIsland);
    for (Items::Node* node : connectedIsland->ConnectedNodes())
        _islandMap[node] = connectedIsland;
}

void IslandSet::Disconnect(const Items::Field& field)
{
    std::shared_ptr<Island> island = GetShared(field.ParentNode());
    if (island == nullptr || island != GetShared(field.ConnectedNode())) return;
    std::shared_ptr<Island> split = island->Split(field);
    for (Items::Node* node : split->ConnectedNodes())
        _islandMap[node] = split;
}

bool IslandSet::IsConnected(const Items::Node* start, const Items::Node* end) const
{
    const Island* a = Get(start);
    return a != nullptr && a == Get(end);
}

} // namespace Core::Data
