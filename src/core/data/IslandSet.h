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
// nothing else (such as the player's state) still holds it. The parent's island that a join
// replaced is left empty (its nodes and fields went to the survivor).
//
// A join costs the smaller of the two islands, so a long chain of arcs placed one after
// another, from either end, is built in linear time on average. Each node maps to its island's
// slot, one slot per island; a join keeps the larger island's slot, makes it name the
// surviving island object (always the connected node's, as the rules expect) and moves only
// the smaller island's nodes over to it. A split costs the island it splits: both sides are
// gathered again from the board.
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
    // The island its nodes are in. Shared by the nodes that map to it.
    struct Slot
    {
        std::shared_ptr<Island> island;
    };
    const Slot* Find(const Items::Node* node) const;

    std::unordered_map<const Items::Node*, std::shared_ptr<Slot>, Items::NodeHash> _islandMap;
};

} // namespace Core::Data
