#pragma once

// Small helpers shared by the board model tests: levels written as lists of points and arcs,
// and a grid filled node by node.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/builders/GameBoardBuilder.h"
#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/game/GameBoard.h"
#include "core/game/Grid.h"
#include "core/items/Node.h"
#include "core/records/Level.h"

namespace CoreTest
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

struct LevelLayout
{
    LevelLayout(std::vector<Point> nodeList = {}, std::vector<PointDir> arcList = {},
                std::optional<Point> startNode = std::nullopt, std::optional<Point> finalNode = std::nullopt)
        : nodes(std::move(nodeList)), arcs(std::move(arcList)), start(startNode), final(finalNode)
    {
    }

    std::vector<Point> nodes;
    std::vector<PointDir> arcs;
    std::optional<Point> start; // first node when absent
    std::optional<Point> final; // last node when absent
    std::int64_t moves = 0;
    std::int64_t best = 0;
};

inline Core::Game::Level MakeLevel(const LevelLayout& layout)
{
    const Point start =
        layout.start ? *layout.start : (layout.nodes.empty() ? Point{} : layout.nodes.front());
    const Point final = layout.final ? *layout.final : (layout.nodes.empty() ? Point{} : layout.nodes.back());
    return Core::Game::Level("test", "", 0, layout.nodes, layout.arcs, start, final, Direction::None,
                             layout.moves, layout.best, 0.0, 0, std::nullopt);
}

inline std::unique_ptr<Core::Game::GameBoard> Build(const LevelLayout& layout)
{
    return Core::Builders::GameBoardBuilder::BuildBoard(MakeLevel(layout));
}

// Adds nodes to the grid in order; returns how many were accepted.
inline int AddNodes(Core::Game::Grid& grid, const std::vector<Point>& points)
{
    int added = 0;
    for (Point p : points)
        added += grid.AddNode(std::make_unique<Core::Items::Node>(p, false)) ? 1 : 0;
    return added;
}

inline std::string Picture(const Core::Game::GameBoard& board, std::span<Core::Items::Field* const> pull = {},
                           std::span<Core::Items::Field* const> push = {})
{
    return board.GetBoard(pull, push).value_or("<refused>");
}

} // namespace CoreTest
