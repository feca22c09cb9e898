/*
 * Decides whether a swipe is a legal move and, on request, plays it. Judge picks the pull or the
 * push check by whether the puzzle holds an arc; both fill a SwipeMove whose Refusal stays None
 * when no check objects. Play runs the same judgement first and hands the move to the puzzle only
 * when it was accepted. Parse and Format convert between swipes and their text form.
 */
#include "core/game/SwipeRule.h"

#include <charconv>
#include <cstdint>

#include "core/data/DirectionExtensions.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

namespace Core::Game
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::PointDir;

namespace
{

SwipeMove JudgePull(const Puzzle& puzzle, const PointDir& swipe)
{
    SwipeMove move;
    move.Kind = SwipeKind::Pull;
    const GameBoard& board = puzzle.Board();
    if (swipe.Direction == Direction::None || board.NodeAt(swipe.Point) == nullptr)
    {
        move.Refusal = SwipeRefusal::NoArc;
        return move;
    }
    move.Arc = board.GetArcAt(swipe.Point, DirectionExtensions::Opposite(swipe.Direction));
    if (move.Arc == nullptr)
    {
        move.Refusal = SwipeRefusal::NoArc;
        return move;
    }
    // This needs an arc that lies on a field: Field() is null for a pulled arc, and the result is
    // dereferenced next.
    move.Field = move.Arc->Field();
    const auto& state = puzzle.PlayerState();
    // One end on the island is enough, so an arc between a reached and an unreached node can be
    // pulled towards either of them.
    if (!state.Contains(move.Field->ParentNode()) && !state.Contains(move.Field->ConnectedNode()))
        move.Refusal = SwipeRefusal::NotIsland;
    return move;
}

SwipeMove JudgePush(const Puzzle& puzzle, const PointDir& swipe)
{
    SwipeMove move;
    move.Kind = SwipeKind::Push;
    move.Arc = puzzle.PulledArc();
    const GameBoard& board = puzzle.Board();
    const auto* node = board.NodeAt(swipe.Point);
    if (node == nullptr || swipe.Direction == Direction::None)
    {
        move.Refusal = SwipeRefusal::NoField;
        return move;
    }
    move.Field = board.GetFieldAt(swipe.Point, swipe.Direction);
    // The order of the checks decides the reason reported: a node off the island gives NotIsland
    // even when it has no field in that direction. ValidPlacement comes last because it needs a
    // field; the arc is non-null because Judge comes here only while one is held.
    if (!puzzle.PlayerState().HasNodeAt(node))
        move.Refusal = SwipeRefusal::NotIsland;
    else if (move.Field == nullptr)
        move.Refusal = SwipeRefusal::NoField;
    else if (!move.Field->ValidPlacement(*move.Arc))
        move.Refusal = SwipeRefusal::Blocked;
    return move;
}

// A whole decimal integer, with an optional minus sign, that fits 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with `end` before
    // the 'a' and is refused here. A number too large for 32 bits sets `ec` instead.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

SwipeMove SwipeRule::Judge(const Puzzle& puzzle, const PointDir& swipe)
{
    return puzzle.IsPulled() ? JudgePush(puzzle, swipe) : JudgePull(puzzle, swipe);
}

SwipeMove SwipeRule::Play(Puzzle& puzzle, const PointDir& swipe)
{
    SwipeMove move = Judge(puzzle, swipe);
    if (!move.Accepted()) return move;
    // The puzzle checks the move again; the rule above is at least as strict as the puzzle's
    // own, so it never disagrees, but if it did the swipe is reported refused, not played.
    const bool played =
        move.Kind == SwipeKind::Pull ? puzzle.PullArc(move.Arc, swipe.Direction) : puzzle.PushArc(move.Field);
    if (!played) move.Refusal = SwipeRefusal::Blocked;
    return move;
}

std::string_view SwipeRule::ReasonName(SwipeRefusal refusal)
{
    switch (refusal)
    {
    case SwipeRefusal::None:
        return "";
    case SwipeRefusal::NoArc:
        return "no-arc";
    case SwipeRefusal::NoField:
        return "no-field";
    case SwipeRefusal::NotIsland:
        return "not-island";
    case SwipeRefusal::Blocked:
        return "blocked";
    }
    // Reached only when the value is none of the enumerators, such as a cast integer.
    return "";
}

std::optional<PointDir> SwipeRule::Parse(std::string_view text)
{
    const auto first = text.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto x = ParseInt(text.substr(0, first));
    // In "2,-1,Up" the commas are at 1 and 4, so this takes 4 - 1 - 1 = 2 characters from index 2,
    // "-1". A third comma would end up in the direction text.
    const auto y = ParseInt(text.substr(first + 1, second - first - 1));
    const auto dir = DirectionExtensions::Parse(text.substr(second + 1));
    if (!x || !y || !dir || *dir == Direction::None) return std::nullopt;
    return PointDir({*x, *y}, *dir);
}

std::string SwipeRule::Format(const PointDir& swipe)
{
    return std::to_string(swipe.Point.x) + "," + std::to_string(swipe.Point.y) + "," +
           std::string(DirectionExtensions::ToString(swipe.Direction));
}

} // namespace Core::Game
