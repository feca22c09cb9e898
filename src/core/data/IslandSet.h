#pragma once

#include <memory>
#include <unordered_map>

#include "core/data/Island.h"

namespace Core::Items
{
class Field;
class Node;
} // namespace Core::Items

namespace Core::Data
{

// The island of every node of a board, kept up to date as arcs are placed and removed.
// Two nodes are in the same island exactly when they map to the same island object.
//
// Islands are shared: an island replaced by a join or split leaves the map, and is freed once
// nothing else (such as the player's state) still holds it.
class IslandSet
{
public:
    IslandSet() = default;
    IslandSet(const IslandSet&) = delete;
    IslandSet& operator=(const IslandSet&) = delete;

    // Gives the node a single-node island.
    void Add(Items::Node* node);
    // The node's island; nullptr for a node that was never added.
    Island* Get(const Items::Node* node) const;
    std::shared_ptr<Island> GetShared(const Items::Node* node) const;

    // An arc now lies on `field`: the parent's island joins into the connected node's island.
    void Connect(const Items::Field& field);
    // The arc on `field` was just taken off: when its ends were in one island, that island is
    // split along the field; the parent side keeps the old object.
    void Disconnect(const Items::Field& field);

    // Both nodes map to the same island object.
    bool IsConnected(const Items::Node* start, const Items::Node* end) const;

private:
    std::unordered_map<const Items::Node*, std::shared_ptr<Island>, Items::NodeHash> _islandMap;
};

} // namespace Core::Data
