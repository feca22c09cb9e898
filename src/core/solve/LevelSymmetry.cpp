#include "core/solve/LevelSymmetry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/data/DirectionExtensions.h"
#include "core/records/Level.h"

namespace Core::Solve
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::Point;

namespace
{

// The longest field; an arc's far end is the first node within this many steps.
constexpr std::int64_t MaxFieldSteps = 9;

// Grid points in 64 bits, so that turning or shifting a point at the edge of the 32-bit range
// cannot overflow.
using P = std::pair<std::int64_t, std::int64_t>;

P Wide(Point p)
{
    return {p.x, p.y};
}

// One of the eight turns and mirrors of the square: (x, y) -> (a x + b y, c x + d y).
struct Transform
{
    std::int64_t a, b, c, d;
    P Apply(P p) const { return {a * p.first + b * p.second, c * p.first + d * p.second}; }
};

constexpr std::array<Transform, 8> Transforms = {{
    {1, 0, 0, 1},
    {0, -1, 1, 0},
    {-1, 0, 0, -1},
    {0, 1, -1, 0},
    {-1, 0, 0, 1},
    {1, 0, 0, -1},
    {0, 1, 1, 0},
    {0, -1, -1, 0},
}};

void Append(std::string& key, P p)
{
    key += std::to_string(p.first);
    key += ',';
    key += std::to_string(p.second);
    key += ' ';
}

} // namespace

std::string LevelSymmetry::CanonicalKey(const Game::Level& level)
{
    std::set<P> nodes;
    for (const Point p : level.Nodes())
        nodes.insert(Wide(p));

    // Each arc by its two end nodes; an arc that leads to no node keeps a one-step end.
    std::vector<std::pair<P, P>> arcs;
    for (const auto& arc : level.Arcs())
    {
        const P step = Wide(DirectionExtensions::ToPoint(arc.Direction));
        const P from = Wide(arc.Point);
        P end{from.first + step.first, from.second + step.second};
        for (std::int64_t i = 1; i <= MaxFieldSteps; ++i)
        {
            const P at{from.first + step.first * i, from.second + step.second * i};
            if (nodes.contains(at))
            {
                end = at;
                break;
            }
        }
        arcs.emplace_back(from, end);
    }
    const P pull = Wide(DirectionExtensions::ToPoint(level.StartPull()));

    std::string best;
    for (const Transform& t : Transforms)
    {
        std::vector<P> placed;
        for (const P& p : nodes)
            placed.push_back(t.Apply(p));
        P origin{0, 0};
        if (!placed.empty())
        {
            origin = placed.front();
            for (const P& p : placed)
                origin = {std::min(origin.first, p.first), std::min(origin.second, p.second)};
        }
        const auto move = [&](P p)
        {
            const P q = t.Apply(p);
            return P{q.first - origin.first, q.second - origin.second};
        };
        for (P& p : placed)
            p = {p.first - origin.first, p.second - origin.second};
        std::sort(placed.begin(), placed.end());

        std::vector<std::pair<P, P>> ends;
        for (const auto& [from, to] : arcs)
        {
            const P p = move(from), q = move(to);
            ends.emplace_back(std::min(p, q), std::max(p, q));
        }
        std::sort(ends.begin(), ends.end());

        std::string key;
        for (const P& p : placed)
            Append(key, p);
        key += "| ";
        for (const auto& [p, q] : ends)
        {
            Append(key, p);
            Append(key, q);
        }
        key += "| ";
        Append(key, move(Wide(level.StartNode())));
        Append(key, move(Wide(level.FinalNode())));
        Append(key, t.Apply(pull));
        if (best.empty() || key < best) best = std::move(key);
    }
    return best;
}

bool LevelSymmetry::SameBoard(const Game::Level& a, const Game::Level& b)
{
    return CanonicalKey(a) == CanonicalKey(b);
}

} // namespace Core::Solve
