/*
 * Builds level records and compares them by value. Both constructors leave the node and arc
 * pointers non-null, since the accessors and the comparison dereference them without a test; only
 * the tutorial pointer may be null in a newly built record.
 */
#include "core/records/Level.h"

#include <utility>

namespace Core::Game
{

namespace
{

const std::shared_ptr<const std::vector<Data::Point>>& NoNodes()
{
    // Made once, on the first call, so default levels share one empty list instead of allocating
    // their own.
    static const auto empty = std::make_shared<const std::vector<Data::Point>>();
    return empty;
}

const std::shared_ptr<const std::vector<Data::PointDir>>& NoArcs()
{
    static const auto empty = std::make_shared<const std::vector<Data::PointDir>>();
    return empty;
}

} // namespace

Level::Level() : _nodes(NoNodes()), _arcs(NoArcs()) {}

// The lists come by value and are moved into their shared holders, so a caller that passes
// temporaries pays for no element copies.
Level::Level(SharedText name, SharedText description, std::int32_t number, std::vector<Data::Point> nodes,
             std::vector<Data::PointDir> arcs, Data::Point startNode, Data::Point finalNode,
             Data::Direction startPull, std::int64_t moves, std::int64_t movesBestScore, double timeElapsed,
             std::int64_t winCount, std::optional<std::vector<Data::PointDir>> tutorial)
    : _name(std::move(name)), _description(std::move(description)), _moves(moves),
      _movesBestScore(movesBestScore), _timeElapsed(timeElapsed), _winCount(winCount), _number(number),
      _nodes(std::make_shared<const std::vector<Data::Point>>(std::move(nodes))),
      _arcs(std::make_shared<const std::vector<Data::PointDir>>(std::move(arcs))), _startNode(startNode),
      _finalNode(finalNode), _startPull(startPull),
      _tutorial(tutorial ? std::make_shared<const std::vector<Data::PointDir>>(std::move(*tutorial))
                         : nullptr)
{
}

bool operator==(const Level& a, const Level& b)
{
    // Two absent tutorials are equal, but an absent one differs from an empty list. The first test
    // also makes checking a's pointer enough before both are dereferenced.
    const bool tutorialsEqual = (a._tutorial == nullptr) == (b._tutorial == nullptr) &&
                                (a._tutorial == nullptr || *a._tutorial == *b._tutorial);
    // The elapsed times are compared exactly, so a NaN there makes a level unequal even to itself.
    return a.Name() == b.Name() && a.Description() == b.Description() && a._moves == b._moves &&
           a._movesBestScore == b._movesBestScore && a._timeElapsed == b._timeElapsed &&
           a._winCount == b._winCount && a._number == b._number && *a._nodes == *b._nodes &&
           *a._arcs == *b._arcs && a._startNode == b._startNode && a._finalNode == b._finalNode &&
           a._startPull == b._startPull && tutorialsEqual;
}

} // namespace Core::Game
