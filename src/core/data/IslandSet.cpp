#include "core/data/IslandSet.h"

#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Data
{

void IslandSet::Add(Items::Node* node)
{
    _islandMap[node] = std::make_shared<Slot>(Slot{std::make_shared<Island>(node)});
}

const IslandSet::Slot* IslandSet::Find(const Items::Node* node) const
{
    auto it = _islandMap.find(node);
    return it == _islandMap.end() ? nullptr : it->second.get();
}

Island* IslandSet::Get(const Items::Node* node) const
{
    const Slot* slot = Find(node);
    return slot == nullptr ? nullptr : slot->island.get();
}

std::shared_ptr<Island> IslandSet::GetShared(const Items::Node* node) const
{
    const Slot* slot = Find(node);
    return slot == nullptr ? nullptr : slot->island;
}

void IslandSet::Connect(const Items::Field& field)
{
    auto parentIt = _islandMap.find(field.ParentNode());
    auto connectedIt = _islandMap.find(field.ConnectedNode());
    if (parentIt == _islandMap.end() || connectedIt == _islandMap.end()) return;
    const std::shared_ptr<Slot> parentSlot = parentIt->second;
    const std::shared_ptr<Slot> connectedSlot = connectedIt->second;
    if (parentSlot == connectedSlot) return; // one island already
    const std::shared_ptr<Island> parent = parentSlot->island;
    const std::shared_ptr<Island> connected = connectedSlot->island;

    // The connected node's island survives with the union: its own nodes and fields first,
    // then the parent's. The nodes of the smaller island move to the larger one's slot.
    const bool parentIsLarger = parent->ConnectedNodes().Count() > connected->ConnectedNodes().Count();
    const std::shared_ptr<Slot>& kept = parentIsLarger ? parentSlot : connectedSlot;
    const Island& moving = parentIsLarger ? *connected : *parent;
    for (Items::Node* node : moving.ConnectedNodes())
        _islandMap[node] = kept;
    connected->Absorb(*parent);
    kept->island = connected;
}

void IslandSet::Disconnect(const Items::Field& field)
{
    const Slot* slot = Find(field.ParentNode());
    if (slot == nullptr || slot != Find(field.ConnectedNode())) return;
    // Copied: mapping the new island's nodes may free the slot when they were all of them.
    const std::shared_ptr<Island> island = slot->island;
    auto split = std::make_shared<Slot>(Slot{std::shared_ptr<Island>(island->Split(field))});
    for (Items::Node* node : split->island->ConnectedNodes())
        _islandMap[node] = split;
}

bool IslandSet::IsConnected(const Items::Node* start, const Items::Node* end) const
{
    const Island* a = Get(start);
    return a != nullptr && a == Get(end);
}

} // namespace Core::Data
