#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/data/GatheredSet.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Data
{

// A group of nodes joined to each other by arcs, with the fields that touch them.
//
// The node and field sets keep the order in which they were gathered. A single-node island
// starts with the fields its node had when it was placed; Join unions the sets; Split
// recomputes both sides from the board. So a field that carries an arc is always in the set of
// the island holding its two nodes.
class Island
{
public:
    using NodeSet = GatheredSet<Items::Node*, Items::NodeHash>;
    using FieldSet = GatheredSet<Items::Field*, Items::FieldHash>;

    explicit Island(Items::Node* node);
    Island(NodeSet connectedNodes, FieldSet connectedFields);
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    const NodeSet& ConnectedNodes() const { return _connectedNodes; }
    const FieldSet& ConnectedFields() const { return _connectedFields; }

    // Some node of the island is final.
    bool IsFinal() const;
    // The gathered fields that carry an arc, in gathering order.
    std::vector<Items::Field*> Inskirts() const;
    // The gathered fields that carry no arc, in gathering order.
    std::vector<Items::Field*> Outskirts() const;

    bool Contains(const Items::Node* node) const;

    // Adds this island's nodes and fields to `island` and returns it; this island is left
    // as it was.
    Island& Join(Island& island);
    // The same union, taken out of `other`, which is left empty: this island's nodes and fields
    // first, then those of `other` it did not have. Costs the smaller island, so joining a
    // single node to a long chain is constant work on average whichever side survives.
    void Absorb(Island& other);
    // Called after the arc on `field` was taken off: recomputes this island from the field's
    // parent node and returns a new island gathered from its connected node.
    std::unique_ptr<Island> Split(const Items::Field& field);

    // Depth-first fill of the component of `start` along fields that carry an arc: parents
    // first, then connected nodes, in the order of each node's fields. `fields` gathers every
    // field touching a node of the component.
    static void FindConnected(Items::Node* start, NodeSet& nodes, FieldSet& fields);
    // The first path found from `start` to `end` along fields that carry an arc (the same
    // search order), collected from the end backwards; false when there is none.
    static bool FindPath(Items::Node* start, Items::Node* end, std::unordered_set<Items::Node*>& nodes,
                         std::vector<Items::Node*>& path);

    // "[" + node texts joined by "," + "]", e.g. [(0,0),(2,0)].
    std::string ToString() const;

private:
    NodeSet _connectedNodes;
    FieldSet _connectedFields;
};

} // namespace Core::Data
