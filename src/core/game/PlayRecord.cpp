/*
 * Builds a Level record from a puzzle in play, reading it through const access so the puzzle stays
 * as it is. Arc order is not stored anywhere, so it is rebuilt by replaying the move history over
 * the board's own order; the same pass finds the last node pulled to.
 */
#include "core/game/PlayRecord.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/moves/PullMove.h"
#include "core/moves/PushMove.h"

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

Level PlayRecord(const Puzzle& puzzle, std::int32_t number, double timeElapsed)
{
    const GameBoard& board = puzzle.Board();
    const Level& record = puzzle.Metadata();

    std::vector<Point> nodes;
    std::optional<Point> finalNode;
    for (const Items::Node* node : board.Nodes())
    {
        nodes.push_back(node->Position());
        // The optional tells "none found yet" from a final node at (0,0), so a later final node
        // cannot overwrite that one.
        if (!finalNode && node->Final()) finalNode = node->Position();
    }

    // The board's order, each pushed arc moved behind the others when it is pushed; the node of
    // the last pull on the way.
    std::vector<const Items::Arc*> order(board.Arcs().begin(), board.Arcs().end());
    const Items::Node* lastPull = nullptr;
    for (const auto& move : puzzle.MoveHistory())
    {
        if (const auto* push = dynamic_cast<const Moves::PushMove*>(move.get()))
        {
            const auto at = std::find(order.begin(), order.end(), push->Arc());
            // Shifts the arcs behind it forward by one: with A B C D, pushing B gives A C D B, and
            // pushing A next gives C D B A.
            if (at != order.end()) std::rotate(at, at + 1, order.end());
        }
        else if (const auto* pull = dynamic_cast<const Moves::PullMove*>(move.get()))
        {
            lastPull = pull->PulledTo();
        }
    }
    std::vector<PointDir> arcs;
    // A held arc has no field, so it is skipped here and added below from its previous field.
    for (const Items::Arc* arc : order)
        if (const Items::Field* field = arc->Field()) arcs.push_back(field->PointDir());
    if (const Items::Arc* held = puzzle.PulledArc(); held != nullptr && held->PrevField() != nullptr)
        arcs.push_back(held->PrevField()->PointDir());

    const Point startNode = lastPull != nullptr             ? lastPull->Position()
                            : puzzle.StartNode() != nullptr ? puzzle.StartNode()->Position()
                                                            : Point{};
    // Move count and best score come from the player, because the board's level record holds only
    // the values play started with.
    return Level(record.SharedName(), record.SharedDescription(), number, std::move(nodes), std::move(arcs),
                 startNode, finalNode.value_or(Point{}),
                 puzzle.IsPulled() ? puzzle.PulledDirection() : Direction::None, puzzle.NumMoves(),
                 puzzle.MovesBestScore(), timeElapsed, record.WinCount(),
                 record.Tutorial() ? std::optional(*record.Tutorial()) : std::nullopt);
}

} // namespace Core::Game
