#pragma once

// Makes new levels from a seed. A board is drawn at random (nodes on a grid of the asked size,
// arcs on fields that do not cross, a start node at an arc), the solver finds for every node the
// fewest pushes that bring it onto the player's island, and the node whose count is highest
// within the asked range becomes the final node. The level is kept when the solver, run again on
// it, confirms that par, it uses the ideas asked for and no others, and it is not the same board
// (up to a shift, turn or mirror) as a level found before or one to avoid.
//
// The same options give the same levels on every machine: the random numbers come from a fixed
// generator and are turned into choices by plain integer arithmetic.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/records/Level.h"
#include "core/solve/Solver.h"

namespace Core::Solve
{

// Ideas a level can be built around; a set of them is an `unsigned` of these bits.
enum Idea : unsigned
{
    CrossingFields = 1u << 0, // an arc lies on, or is pushed onto, a field that crosses another
    SeveralLengths = 1u << 1, // arcs of more than one length
    IslandsApart = 1u << 2,   // an arc starts on an island apart from the player's
};
constexpr unsigned AllIdeas = CrossingFields | SeveralLengths | IslandsApart;

struct GenerateOptions
{
    std::uint64_t Seed = 1;
    std::int32_t Count = 1;
    // The grid the nodes are placed on: x in 0..Width-1, y in 0..Height-1 (2 to 10 each).
    std::int32_t Width = 5;
    std::int32_t Height = 5;
    // Nodes of a board; 0 chooses from the grid's size.
    std::int32_t MinNodes = 0;
    std::int32_t MaxNodes = 0;
    // Arcs of a board; 0 chooses from the board.
    std::int32_t MinArcs = 0;
    std::int32_t MaxArcs = 0;
    std::int32_t MinPar = 1;
    std::int32_t MaxPar = 99;
    // Every level uses each idea of Required and none outside Allowed.
    unsigned Required = 0;
    unsigned Allowed = AllIdeas;
    // Boards tried before the generator stops short of Count.
    std::uint64_t MaxBoards = 200'000;
    // Bounds of each board's search.
    SolveLimits Limits = {100'000, 16u << 20, 100'000'000};
    // Levels the new ones must not repeat (up to symmetry).
    std::vector<Game::Level> Avoid;
};

struct GenerateReport
{
    std::vector<Game::Level> Levels;
    std::uint64_t Boards = 0;    // boards drawn
    std::uint64_t Positions = 0; // positions searched over all boards
    bool Complete = false;       // Count levels were found
};

class LevelGenerator
{
public:
    LevelGenerator() = delete;

    // Runs until Count levels are found or MaxBoards boards were tried. `progress` is called
    // after each level found.
    static GenerateReport Generate(const GenerateOptions& options,
                                   const std::function<void(const GenerateReport&)>& progress = {});

    // The ideas the level uses, judged on its start and on the solution `line` (its pushes).
    static unsigned IdeasOf(const Game::Level& level, const std::vector<Data::PointDir>& line);
};

} // namespace Core::Solve
