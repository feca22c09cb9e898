/*
 * Turns a level record into a board, nodes before arcs, because an arc needs a field between nodes
 * already placed. BuildArcs is tried even after BuildNodes has failed, but either failure makes
 * BuildBoard discard the partly filled board.
 */
#include "core/builders/GameBoardBuilder.h"

#include <utility>
#include <vector>

namespace Core::Builders
{

using Core::Data::Point;

std::unique_ptr<Game::GameBoard> GameBoardBuilder::BuildBoard(const Game::Level& level)
{
    auto board = std::make_unique<Game::GameBoard>(level);
    const bool nodesBuilt = BuildNodes(*board, level.Nodes(), level.StartNode(), level.FinalNode());
    const bool arcsBuilt = BuildArcs(*board, level.Arcs());
    if (!nodesBuilt || !arcsBuilt) return nullptr;
    return board;
}

bool GameBoardBuilder::BuildNodes(Game::GameBoard& board, std::span<const Point> nodePositions,
                                  Point startNode, Point finalNode)
{
    if (startNode == finalNode || nodePositions.empty()) return false;

    std::vector<std::unique_ptr<Items::Node>> nodes;
    nodes.reserve(nodePositions.size());
    for (const Point& pos : nodePositions)
        nodes.push_back(std::make_unique<Items::Node>(pos, false));

    auto firstAt = [&](Point pos) -> Items::Node*
    {
        for (const auto& node : nodes)
            if (node->Position() == pos) return node.get();
        return nullptr;
    };
    // Moving a unique_ptr hands over ownership without relocating the node, so this pointer can
    // still be given to the board after the moves below. A start position matching no node falls
    // back to the first node, a final position to the last.
    Items::Node* start = firstAt(startNode);
    if (start == nullptr) start = nodes.front().get();
    Items::Node* final = firstAt(finalNode);
    if (final == nullptr) final = nodes.back().get();
    // Set before the nodes are handed over, so PlaceNode receives the final node already marked.
    final->SetFinal(true);

    // The start node is set only once every node is on the board, so the board never points
    // at a node it refused.
    for (auto& node : nodes)
        if (!board.PlaceNode(std::move(node))) return false;
    board.SetStartNode(start);
    return true;
}

bool GameBoardBuilder::BuildArcs(Game::GameBoard& board, std::span<const Core::Data::PointDir> arcStates)
{
    for (const Core::Data::PointDir& arc : arcStates)
        if (!board.CreateArc(arc.Point, arc.Direction)) return false;
    return true;
}

} // namespace Core::Builders
