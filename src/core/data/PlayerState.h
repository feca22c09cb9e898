#pragma once

#include <memory>
#include <vector>

#include "core/data/Island.h"
#include "core/data/IslandSet.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"

namespace Core::Items
{
class Arc;
} // namespace Core::Items

namespace Core::Game
{
class GameBoard;
}

namespace Core::Data
{

// What follows from where the player stands: which nodes and arcs are the player's island and,
// while an arc is held, on which fields it may be pushed. Each pair of sets splits all nodes,
// arcs or fields of the board into two disjoint parts, in board order.
class PlayerState
{
public:
    using NodeSet = Items::NodeSet;
    using FieldSet = Items::FieldSet;
    using ArcSet = OrderedSet<Items::Arc*>;

    // Copies the board's nodes, fields and arcs; every derived set starts empty.
    explicit PlayerState(Game::GameBoard& gameBoard);
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // The player now stands on `node`'s island.
    void MoveTo(Items::Node* node);
    // Recomputes the node and arc sets from the player's island.
    void UpdateState();
    // Recomputes the push targets for the held arc; nullptr when nothing is held.
    void UpdatePush(const Items::Arc* pullArc);

    bool Contains(const Items::Node* node) const;
    bool HasNodeAt(const Items::Node* node) const { return Contains(node); }

    // The nodes from `start` to `end` along arcs, both included; empty unless the player's
    // island holds both.
    std::vector<Items::Node*> PushPath(Items::Node* start, Items::Node* end) const;

    const NodeSet& PlayerNodes() const { return _playerNodes; }
    const NodeSet& NonPlayerNodes() const { return _nonPlayerNodes; }
    const ArcSet& PlayerArcs() const { return _playerArcs; }
    const ArcSet& NonPlayerArcs() const { return _nonPlayerArcs; }
    const FieldSet& PushFields() const { return _pushFields; }
    const FieldSet& NonPushFields() const { return _nonPushFields; }

    // The position of the node the player last moved to.
    Point PullPosition() const { return _pullPosition; }
    // The player's island holds the final node.
    bool IsFinal() const;
    // The island the player stands on; nullptr before the first MoveTo.
    const Island* PlayerIsland() const { return _playerIsland.get(); }

private:
    const IslandSet* _islandSet;
    std::shared_ptr<Island> _playerIsland;
    std::vector<Items::Node*> _nodes;
    std::vector<Items::Field*> _fields;
    std::vector<Items::Arc*> _arcs;
    NodeSet _playerNodes;
    NodeSet _nonPlayerNodes;
    ArcSet _playerArcs;
    ArcSet _nonPlayerArcs;
    FieldSet _pushFields;
    FieldSet _nonPushFields;
    Point _pullPosition;
};

} // namespace Core::Data
