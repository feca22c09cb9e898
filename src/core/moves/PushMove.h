#pragma once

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
class Field;
} // namespace Core::Items

namespace Core::Moves
{

// Lays the held arc on an empty field of its length that touches the player's island and
// crosses no field carrying an arc; the player ends on the field's parent node.
class PushMove final : public IMove
{
public:
    PushMove(Game::GameBoard* gameBoard, Data::Player* player, Items::Arc* arc, Items::Field* field);

    bool IsValid() const override;
    bool Play() override;
    bool Undo() override { return false; }

    // The arc pushed.
    Items::Arc* Arc() const { return _arc; }

private:
    Game::GameBoard* _gameBoard;
    Data::Player* _player;
    Items::Arc* _arc;
    Items::Field* _field;
};

} // namespace Core::Moves
