#include "core/data/Player.h"

#include <limits>

#include "core/game/GameBoard.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/moves/IMove.h"
#include "core/moves/PushMove.h"

namespace Core::Data
{

namespace
{

// Move counts come from saved files and may hold any value; counting stops at the largest one
// instead of overflowing.
std::int64_t PlusOne(std::int64_t value)
{
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

} // namespace

Player::Player(Game::GameBoard& gameBoard) : _playerState(std::make_unique<Data::PlayerState>(gameBoard))
{
    MoveTo(gameBoard.StartNode());
    _numMoves = gameBoard.Metadata().Moves();
    _movesBestScore = gameBoard.Metadata().MovesBestScore();
}

void Player::MoveTo(Items::Node* node)
{
    _playerState->MoveTo(node);
    // Runs inside the winning push before that push is counted, so the winning count is
    // NumMoves + 1; an equal count leaves the best score as it is.
    if (_playerState->IsFinal() && (_movesBestScore == 0 || _numMoves < _movesBestScore))
        _movesBestScore = PlusOne(_numMoves);
}

bool Player::IsProximal(const Items::Field& field) const
{
    return _playerState->Contains(field.ParentNode()) || _playerState->Contains(field.ConnectedNode());
}

bool Player::PlayMove(Moves::IMove& move)
{
    const bool played = move.Play();
    if (played && dynamic_cast<const Moves::PushMove*>(&move) != nullptr) _numMoves = PlusOne(_numMoves);
    return played;
}

bool Player::Win() const
{
    return _playerState->IsFinal();
}

} // namespace Core::Data
