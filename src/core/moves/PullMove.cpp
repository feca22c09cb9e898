/*
 * Plays the taking of an arc off its field and then moves the player to the field's root in the
 * pulling direction.
 */
#include "core/moves/PullMove.h"

#include "core/data/Player.h"
#include "core/game/GameBoard.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

namespace Core::Moves
{

PullMove::PullMove(Game::GameBoard* gameBoard, Data::Player* player, Items::Arc* arc,
                   Data::Direction direction)
    : _gameBoard(gameBoard), _player(player), _arc(arc), _direction(direction)
{
}

bool PullMove::IsValid() const
{
    // The null tests come first, so the short circuit keeps a null arc or player from being
    // dereferenced.
    return _gameBoard != nullptr && _player != nullptr && _arc != nullptr && !_arc->IsPulled() &&
           _player->IsProximal(*_arc->Field());
}

bool PullMove::Play()
{
    if (!IsValid()) return false;
    // Read before Pull takes the arc off this field, because the root lookup still needs it.
    Items::Field* field = _arc->Field();
    _gameBoard->Pull(_arc);
    _pulledTo = field->Root(_direction);
    _player->MoveTo(_pulledTo);
    return true;
}

} // namespace Core::Moves
