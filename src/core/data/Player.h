#pragma once

#include <cstdint>
#include <memory>

#include "core/data/PlayerState.h"

namespace Core::Items
{
class Field;
class Node;
} // namespace Core::Items

namespace Core::Game
{
class GameBoard;
}

namespace Core::Moves
{
class IMove;
}

namespace Core::Data
{

// The one player of a puzzle: where they stand, how many moves they made and their best score.
class Player
{
public:
    // Stands on the board's start node and resumes the move count and best score of the
    // board's level record.
    explicit Player(Game::GameBoard& gameBoard);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Moves to `node`; when the player's island is now final, records the score of the move
    // being played (NumMoves + 1) if it beats the best score or there is none yet.
    void MoveTo(Items::Node* node);
    // The player's island touches the field.
    bool IsProximal(const Items::Field& field) const;
    // Plays the move; a successful push counts one move.
    bool PlayMove(Moves::IMove& move);

    Data::PlayerState& PlayerState() { return *_playerState; }
    const Data::PlayerState& PlayerState() const { return *_playerState; }

    // Moves made on this level, including those carried over from earlier play.
    std::int64_t NumMoves() const { return _numMoves; }
    // The lowest winning move count; 0 while the level was never won.
    std::int64_t MovesBestScore() const { return _movesBestScore; }
    // The player's island holds the final node.
    bool Win() const;

private:
    std::unique_ptr<Data::PlayerState> _playerState;
    std::int64_t _numMoves = 0;
    std::int64_t _movesBestScore = 0;
};

} // namespace Core::Data
