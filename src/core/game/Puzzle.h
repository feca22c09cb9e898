#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/Player.h"
#include "core/data/PlayerState.h"
#include "core/data/Point.h"
#include "core/game/GameBoard.h"
#include "core/moves/IMove.h"
#include "core/records/Level.h"

namespace Core::Game
{

// One play of one level: owns the board and the player and is the only way to make moves.
// Idle (nothing held) or holding one pulled arc; a pull while holding and a push while idle
// are refused. Winning changes nothing here; what follows is up to the caller.
class Puzzle
{
public:
    // Takes the board and puts the player on its start node with the level record's saved move
    // count and best score. Given no board, the puzzle plays an empty one (every move refused).
    explicit Puzzle(std::unique_ptr<GameBoard> gameBoard);
    Puzzle(const Puzzle&) = delete;
    Puzzle& operator=(const Puzzle&) = delete;
    ~Puzzle();

    // Pulls `arc` towards `pullDir`. False (nothing changed) for no arc, while holding, or
    // when the arc does not touch the player's island.
    bool PullArc(Items::Arc* arc, Core::Data::Direction pullDir);
    // Pulls the arc on the field leaving the node at `nodePos` opposite to `pullDir`.
    bool PullArc(Core::Data::Point nodePos, Core::Data::Direction pullDir);
    // Pushes the held arc onto `field`. False (arc still held) for no field, while idle, or
    // when the field is not a push target.
    bool PushArc(Items::Field* field);
    // Pushes onto the field leaving the node at `nodePos` in `pushDir`.
    bool PushArc(Core::Data::Point nodePos, Core::Data::Direction pushDir);

    // The arc held, or nullptr.
    Items::Arc* PulledArc() const { return _pulledArc; }
    // The direction of the pull that took the held arc; None when nothing is held.
    Core::Data::Direction PulledDirection() const { return _pulledDirection; }
    bool IsPulled() const { return _pulledArc != nullptr; }

    Items::Node* StartNode() const { return _gameBoard->StartNode(); }
    const Level& Metadata() const { return _gameBoard->Metadata(); }
    Core::Data::Point BoardSize() const { return _gameBoard->Size(); }
    bool Win() const { return _player->Win(); }
    std::int64_t NumMoves() const { return _player->NumMoves(); }
    std::int64_t MovesBestScore() const { return _player->MovesBestScore(); }
    const Core::Data::PlayerState& PlayerState() const { return _player->PlayerState(); }

    const GameBoard& Board() const { return *_gameBoard; }
    // The moves that succeeded, in order.
    const std::vector<std::unique_ptr<Moves::IMove>>& MoveHistory() const { return _moveHistory; }

private:
    std::unique_ptr<GameBoard> _gameBoard;
    std::unique_ptr<Core::Data::Player> _player;
    std::vector<std::unique_ptr<Moves::IMove>> _moveHistory;
    Items::Arc* _pulledArc = nullptr;
    Core::Data::Direction _pulledDirection = Core::Data::Direction::None;
};

} // namespace Core::Game
