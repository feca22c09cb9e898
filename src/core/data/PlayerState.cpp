/*
 * Derives from the player's island which board nodes and arcs belong to it and where a held arc
 * may go. MoveTo looks the island up and rebuilds the node and arc sets through UpdateState;
 * UpdatePush fills the field sets separately, so a move alone leaves them as they were.
 */
#include "core/data/PlayerState.h"

#include <algorithm>
#include <unordered_set>

#include "core/game/GameBoard.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Data
{

PlayerState::PlayerState(Game::GameBoard& gameBoard)
    : _islandSet(&gameBoard.IslandSet()), _nodes(gameBoard.Nodes().Items()),
      _fields(gameBoard.Fields().Items()), _arcs(gameBoard.Arcs().Items())
{
}

void PlayerState::MoveTo(Items::Node* node)
{
    if (node == nullptr) return;
    _pullPosition = node->Position();
    // UpdateState reuses this pointer without a new lookup, so when a join or split gives the node
    // another island, only the next MoveTo picks it up.
    _playerIsland = _islandSet->GetShared(node);
    UpdateState();
}

void PlayerState::UpdateState()
{
    _playerNodes.Clear();
    _nonPlayerNodes.Clear();
    _playerArcs.Clear();
    _nonPlayerArcs.Clear();
    if (_playerIsland == nullptr) return;

    for (Items::Node* node : _playerIsland->ConnectedNodes())
        _playerNodes.Add(node);
    for (Items::Node* node : _nodes)
        if (!_playerNodes.Contains(node)) _nonPlayerNodes.Add(node);

    for (Items::Field* field : _playerIsland->Inskirts())
        _playerArcs.Add(field->Arc());
    for (Items::Arc* arc : _arcs)
        if (!_playerArcs.Contains(arc)) _nonPlayerArcs.Add(arc);
}

void PlayerState::UpdatePush(const Items::Arc* pullArc)
{
    _pushFields.Clear();
    _nonPushFields.Clear();
    // With no arc held or no island, no field is a push target and the loop below puts them all in
    // the other set.
    if (pullArc != nullptr && _playerIsland != nullptr)
        for (Items::Field* field : _playerIsland->Outskirts())
            if (field->ValidPlacement(*pullArc)) _pushFields.Add(field);
    for (Items::Field* field : _fields)
        if (!_pushFields.Contains(field)) _nonPushFields.Add(field);
}

bool PlayerState::Contains(const Items::Node* node) const
{
    return _playerIsland != nullptr && _playerIsland->Contains(node);
}

std::vector<Items::Node*> PlayerState::PushPath(Items::Node* start, Items::Node* end) const
{
    if (!Contains(start) || !Contains(end)) return {};
    std::unordered_set<Items::Node*> visited;
    std::vector<Items::Node*> path;
    Island::FindPath(start, end, visited, path);
    // FindPath collects from the end backwards, so the list is turned to run from start to end.
    std::reverse(path.begin(), path.end());
    return path;
}

bool PlayerState::IsFinal() const
{
    return _playerIsland != nullptr && _playerIsland->IsFinal();
}

} // namespace Core::Data
