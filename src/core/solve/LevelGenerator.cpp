/*
 * Draws random boards from a seeded number sequence and keeps the ones that make a level within
 * the asked limits. Each attempt passes a chain of tests, from cheap ones on fields and arcs to
 * the two searches, and is dropped at the first that fails. The board is built bare first, to
 * learn which fields its nodes give, then with arcs, to measure the pushes to each node and so
 * place the final node. The random state and the set of known boards carry over between attempts,
 * so adding or removing one draw changes the levels that follow.
 */
#include "core/solve/LevelGenerator.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <unordered_set>

#include "core/builders/GameBoardBuilder.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/solve/LevelSymmetry.h"

namespace Core::Solve
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;
using Core::Game::Level;

namespace
{

// splitmix64: small, fast, and the same sequence everywhere.
class Random
{
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // A whole number in [low, high].
    std::int32_t Between(std::int32_t low, std::int32_t high)
    {
        // An empty or one-value range returns without drawing, so the sequence does not advance
        // here.
        if (high <= low) return low;
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        // The remainder maps the draw onto the range: for Between(2, 4) the span is 3, and a
        // shifted draw of 7 gives 2 + 7 % 3 = 3.
        return low + static_cast<std::int32_t>((Next() >> 11) % span);
    }
    template <typename T> void Shuffle(std::vector<T>& items)
    {
        // Swaps each place, from the last down to the second, with a random one at or before it.
        // It is written out because the result of std::shuffle may differ between standard
        // libraries, which would break the promise of equal levels everywhere.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1],
                      items[static_cast<std::size_t>(Between(0, static_cast<std::int32_t>(i - 1)))]);
    }

private:
    std::uint64_t _state;
};

Level MakeLevel(std::string name, std::string description, std::int32_t number, std::vector<Point> nodes,
                std::vector<PointDir> arcs, Point start, Point final)
{
    return Level(std::move(name), std::move(description), number, std::move(nodes), std::move(arcs), start,
                 final, Direction::None, 0, 0, 0.0, 0, std::nullopt);
}

// The nodes joined to `start` by the level's arcs at the start.
std::unordered_set<Point> StartIsland(const Game::GameBoard& board, Point start)
{
    std::unordered_set<Point> island{start};
    std::vector<Point> todo{start};
    while (!todo.empty())
    {
        const Point at = todo.back();
        todo.pop_back();
        for (const auto* field : board.Fields())
        {
            if (!field->HasArc()) continue;
            const Point a = field->Position(), b = field->ConnectedPosition();
            // A field that does not touch `at` yields `at` itself, which the next test drops.
            const Point other = a == at ? b : (b == at ? a : at);
            if (other != at && island.insert(other).second) todo.push_back(other);
        }
    }
    return island;
}

} // namespace

// Judges the start position first, then replays the line on the same board to look at the pushes.
// A level whose board cannot be built has no ideas.
unsigned LevelGenerator::IdeasOf(const Level& level, const std::vector<PointDir>& line)
{
    auto board = Builders::GameBoardBuilder::BuildBoard(level);
    if (board == nullptr) return 0;
    unsigned ideas = 0;

    std::set<std::int32_t> lengths;
    for (const auto* field : board->Fields())
        if (field->HasArc()) lengths.insert(field->Length());
    if (lengths.size() > 1) ideas |= SeveralLengths;

    // The start has to be examined before the board is moved into the puzzle below, as the replay
    // changes where the arcs lie.
    const auto island = StartIsland(*board, level.StartNode());
    for (const auto* field : board->Fields())
    {
        if (!field->HasArc()) continue;
        if (!island.contains(field->Position()) && !island.contains(field->ConnectedPosition()))
            ideas |= IslandsApart;
        if (!field->Overlap().Empty()) ideas |= CrossingFields;
    }

    Game::Puzzle puzzle(std::move(board));
    for (const auto& swipe : line)
    {
        const auto move = Game::SwipeRule::Play(puzzle, swipe);
        // A refused swipe ends the replay; the ideas found up to then still count.
        if (!move.Accepted()) break;
        if (move.Kind == Game::SwipeKind::Push && !move.Field->Overlap().Empty()) ideas |= CrossingFields;
    }
    return ideas;
}

GenerateReport LevelGenerator::Generate(const GenerateOptions& options,
                                        const std::function<void(const GenerateReport&)>& progress)
{
    GenerateReport report;
    const std::int32_t width = std::clamp(options.Width, 2, 10);
    const std::int32_t height = std::clamp(options.Height, 2, 10);
    const std::int32_t cells = width * height;
    // With the counts left at 0, a 5 by 5 grid has 25 cells and gives max(4, 5) = 5 to max(5, 10)
    // = 10 nodes; a 2 by 2 grid gives exactly 4.
    const std::int32_t minNodes =
        std::clamp(options.MinNodes > 0 ? options.MinNodes : std::max(4, cells / 5), 2, cells);
    const std::int32_t maxNodes = std::clamp(
        options.MaxNodes > 0 ? options.MaxNodes : std::max(minNodes, (cells * 2) / 5), minNodes, cells);

    // Holds the keys of the levels to avoid and, later, of those accepted, so one lookup covers
    // both kinds of repeat.
    std::unordered_set<std::string> seen;
    for (const auto& level : options.Avoid)
        seen.insert(LevelSymmetry::CanonicalKey(level));

    Random random(options.Seed);
    std::vector<Point> grid;
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = 0; y < height; ++y)
            grid.push_back({x, y});

    while (static_cast<std::int32_t>(report.Levels.size()) < options.Count &&
           report.Boards < options.MaxBoards)
    {
        // Counted before any test can reject the board, so failed attempts use up MaxBoards too
        // and the loop ends even if no level fits.
        ++report.Boards;
        // Nodes: distinct grid points, listed column by column from the bottom left. In that
        // order no node is ever placed between two nodes already joined, so the board builds.
        auto points = grid;
        random.Shuffle(points);
        points.resize(static_cast<std::size_t>(random.Between(minNodes, maxNodes)));
        std::sort(points.begin(), points.end(),
                  [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });

        // The start and final nodes are placeholders here; only the fields of this board are used.
        const auto bare = Builders::GameBoardBuilder::BuildBoard(
            MakeLevel("", "", 0, points, {}, points.front(), points.back()));
        if (bare == nullptr) continue;
        std::vector<const Items::Field*> fields(bare->Fields().begin(), bare->Fields().end());
        if (fields.size() < 2) continue;

        // Arcs on fields that neither share nor cross.
        const auto fieldCount = static_cast<std::int32_t>(fields.size());
        // With the counts left at 0 and 10 fields, this allows 2 to max(2, min(6, 5)) = 5 arcs.
        const std::int32_t minArcs = std::clamp(options.MinArcs > 0 ? options.MinArcs : 2, 1, fieldCount);
        const std::int32_t maxArcs =
            std::clamp(options.MaxArcs > 0 ? options.MaxArcs : std::max(minArcs, std::min(6, fieldCount / 2)),
                       minArcs, fieldCount);
        const std::int32_t arcCount = random.Between(minArcs, maxArcs);
        random.Shuffle(fields);
        std::vector<const Items::Field*> chosen;
        // Takes fields greedily in shuffled order. Crossings may leave fewer than arcCount, which
        // is accepted as long as minArcs is reached.
        for (const auto* field : fields)
        {
            if (static_cast<std::int32_t>(chosen.size()) == arcCount) break;
            bool crosses = false;
            for (const auto* other : chosen)
                crosses = crosses || field->Overlap().Contains(const_cast<Items::Field*>(other));
            if (!crosses) chosen.push_back(field);
        }
        if (static_cast<std::int32_t>(chosen.size()) < minArcs) continue;
        // Arcs are listed in the board's field order, so a level's text does not depend on the
        // order they were drawn in.
        std::vector<PointDir> arcs;
        for (const auto* field : bare->Fields())
            if (std::find(chosen.begin(), chosen.end(), field) != chosen.end())
                arcs.emplace_back(field->Position(), field->Direction());

        // The start is an end of one of the arcs.
        const auto& first =
            arcs[static_cast<std::size_t>(random.Between(0, static_cast<std::int32_t>(arcs.size()) - 1))];
        // An arc is stored by one point and a direction, so its other end has to be looked up on
        // the bare board.
        const auto* startField = bare->GetFieldAt(first.Point, first.Direction);
        const Point start =
            random.Between(0, 1) == 0 ? startField->Position() : startField->ConnectedPosition();

        // The final node is again a placeholder, chosen to differ from the start; ReachAllNodes
        // does not look at it.
        auto board = Builders::GameBoardBuilder::BuildBoard(MakeLevel(
            "", "", 0, points, arcs, start, start == points.front() ? points.back() : points.front()));
        if (board == nullptr) continue;
        SolveSearch search(*board, std::nullopt, start, options.Limits);
        const auto reach = search.ReachAllNodes();
        report.Positions += search.Positions();

        // The final node: the one reached last within the range, the first in node order among
        // equals.
        std::int32_t finalIndex = -1;
        // Entry i of `reach` belongs to node i of the board. With a range of 3 to 6, the counts 0,
        // 4, 6, 6, 8 choose index 2: 8 is out of range and the second 6 is not greater. The test
        // for > 0 drops the start's own island and unreached nodes (-1) even when MinPar is 0 or
        // less.
        for (std::size_t i = 0; i < reach.size(); ++i)
            if (reach[i] >= options.MinPar && reach[i] <= options.MaxPar && reach[i] > 0 &&
                (finalIndex < 0 || reach[i] > reach[static_cast<std::size_t>(finalIndex)]))
                finalIndex = static_cast<std::int32_t>(i);
        if (finalIndex < 0) continue;
        const Point final = board->Nodes().Items()[static_cast<std::size_t>(finalIndex)]->Position();

        const auto number = static_cast<std::int32_t>(report.Levels.size());
        Level level = MakeLevel("", "", number, points, arcs, start, final);
        const auto solved = Solver::SolveLevel(level, options.Limits);
        report.Positions += solved.Positions;
        if (solved.Outcome != SolveOutcome::Solved || solved.Pushes < options.MinPar ||
            solved.Pushes > options.MaxPar || solved.Pushes < 1)
            continue;
        const unsigned ideas = IdeasOf(level, solved.Swipes);
        // With ideas 5 (crossing fields, islands apart), Required 1 and Allowed 3, the first test
        // passes, but 5 & ~3 = 4 rejects the level.
        if ((ideas & options.Required) != options.Required || (ideas & ~options.Allowed) != 0) continue;
        // Comes last so that only boards that passed the other tests enter the set.
        if (!seen.insert(LevelSymmetry::CanonicalKey(level)).second) continue;

        const std::string par = std::to_string(solved.Pushes);
        // Rebuilt because the texts need the par, known only after solving. The number counts from
        // 0, the name from 1.
        level = MakeLevel("Generated " + std::to_string(number + 1),
                          "Par " + par + ": " + std::to_string(points.size()) + " nodes, " +
                              std::to_string(arcs.size()) + " arcs.",
                          number, points, arcs, start, final);
        report.Levels.push_back(std::move(level));
        if (progress) progress(report);
    }
    report.Complete = static_cast<std::int32_t>(report.Levels.size()) >= options.Count;
    return report;
}

} // namespace Core::Solve
