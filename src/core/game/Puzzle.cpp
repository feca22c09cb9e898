/*
 * Turns pull and push requests into move objects, lets the player play them, and keeps the ones
 * that succeeded. _pulledArc switches between the two states: a pull needs it null and sets it, a
 * push needs it set and clears it. The history and the held arc change only after PlayMove returns
 * true, so a refused move leaves both as they were.
 */
#include "core/game/Puzzle.h"

#include <utility>

#include "core/data/DirectionExtensions.h"
#include "core/moves/PullMove.h"
#include "core/moves/PushMove.h"

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::Point;

namespace
{

// A puzzle always has a board; a missing one becomes an empty board on which nothing moves.
std::unique_ptr<GameBoard> OrEmptyBoard(std::unique_ptr<GameBoard> board)
{
    return board != nullptr ? std::move(board) : std::make_unique<GameBoard>(Level());
}

} // namespace

// The player is built from *_gameBoard, and members are initialised in declaration order, so the
// board must stay declared before the player.
Puzzle::Puzzle(std::unique_ptr<GameBoard> gameBoard)
    : _gameBoard(OrEmptyBoard(std::move(gameBoard))),
      _player(std::make_unique<Core::Data::Player>(*_gameBoard))
{
}

Puzzle::~Puzzle() = default;

bool Puzzle::PullArc(Items::Arc* arc, Direction pullDir)
{
    if (arc == nullptr || _pulledArc != nullptr) return false;
    auto move = std::make_unique<Moves::PullMove>(_gameBoard.get(), _player.get(), arc, pullDir);
    if (!_player->PlayMove(*move)) return false;
    _moveHistory.push_back(std::move(move));
    _player->PlayerState().UpdatePush(arc);
    _pulledArc = arc;
    _pulledDirection = pullDir;
    return true;
}

bool Puzzle::PullArc(Point nodePos, Direction pullDir)
{
    // A pull to the Right on a node takes the arc from the field leaving that node to the Left.
    return PullArc(_gameBoard->GetArcAt(nodePos, DirectionExtensions::Opposite(pullDir)), pullDir);
}

bool Puzzle::PushArc(Items::Field* field)
{
    if (field == nullptr || _pulledArc == nullptr) return false;
    auto move = std::make_unique<Moves::PushMove>(_gameBoard.get(), _player.get(), _pulledArc, field);
    if (!_player->PlayMove(*move)) return false;
    _moveHistory.push_back(std::move(move));
    _player->PlayerState().UpdatePush(nullptr);
    _pulledArc = nullptr;
    _pulledDirection = Direction::None;
    return true;
}

bool Puzzle::PushArc(Point nodePos, Direction pushDir)
{
    return PushArc(_gameBoard->GetFieldAt(nodePos, pushDir));
}

} // namespace Core::Game
