#pragma once

#include <memory>
#include <span>

#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/game/GameBoard.h"
#include "core/records/Level.h"

namespace Core::Builders
{

// Makes a GameBoard from a level record.
class GameBoardBuilder
{
public:
    GameBoardBuilder() = delete;

    // The board of `level`, or nullptr when it does not build: start equal to final, no
    // nodes, a repeated node or one between two joined nodes, an arc on a missing node or
    // field, or arcs that break the placement rule among themselves.
    static std::unique_ptr<Game::GameBoard> BuildBoard(const Game::Level& level);

    // Places one node per position in list order (the order of field building), marks the
    // final node and sets the start node. Stops at the first node refused.
    static bool BuildNodes(Game::GameBoard& board, std::span<const Core::Data::Point> nodePositions,
                           Core::Data::Point startNode, Core::Data::Point finalNode);
    // Creates the arcs in list order; stops at the first that cannot be placed.
    static bool BuildArcs(Game::GameBoard& board, std::span<const Core::Data::PointDir> arcStates);
};

} // namespace Core::Builders
