#pragma once

#include "core/data/Direction.h"
#include "core/moves/IMove.h"

namespace Core::Data
{
class Player;
}
namespace Core::Game
{
class GameBoard;
}
namespace Core::Items
{
class Arc;
class Node;
} // namespace Core::Items

namespace Core::Moves
{

// Takes an arc that touches the player's island off its field; the player ends on the end of
// the field that lies in the pulling direction.
class PullMove final : public IMove
{
public:
    PullMove(Game::GameBoard* gameBoard, Data::Player* player, Items::Arc* arc, Data::Direction direction);

    bool IsValid() const override;
    bool Play() override;
    bool Undo() override { return false; }

    // The node the arc was pulled into (the player's place after the pull); null until played.
    Items::Node* PulledTo() const { return _pulledTo; }

private:
    Game::GameBoard* _gameBoard;
    Data::Player* _player;
    Items::Arc* _arc;
    Data::Direction _direction;
    Items::Node* _pulledTo = nullptr;
};

} // namespace Core::Moves
