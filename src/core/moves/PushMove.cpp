/*
 * Lays a pulled arc on a field near the player and then moves the player there, changing nothing
 * when the validity check fails.
 */
#include "core/moves/PushMove.h"

#include "core/data/Player.h"
#include "core/game/GameBoard.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

namespace Core::Moves
{

PushMove::PushMove(Game::GameBoard* gameBoard, Data::Player* player, Items::Arc* arc, Items::Field* field)
    : _gameBoard(gameBoard), _player(player), _arc(arc), _field(field)
{
}

bool PushMove::IsValid() const
{
    return _gameBoard != nullptr && _player != nullptr && _arc != nullptr && _field != nullptr &&
           _arc->IsPulled() && _player->IsProximal(*_field) && _field->ValidPlacement(*_arc);
}

bool PushMove::Play()
{
    if (!IsValid()) return false;
    if (!_gameBoard->Push(_arc, _field)) return false;
    // The destination is the parent node, whichever end the player came from; a refused board push
    // returns before this.
    _player->MoveTo(_field->ParentNode());
    return true;
}

} // namespace Core::Moves
