/*
 * Finds words for a refused level or swipe by trying it on the real board or puzzle first and
 * looking for the reason only after that says no. Check gets a buildable level from BuildProblem,
 * then makes the start pull and the tutorial swipes on one Puzzle, so every step is judged in the
 * state the earlier ones left. The helpers that word a refusal read that same state and must run
 * before it changes again. Warnings replays the levels that pass Check on a fresh Puzzle to see
 * where they lead.
 */
#include "LevelValidator.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/builders/GameBoardBuilder.h"
#include "core/data/DirectionExtensions.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/solve/LevelSymmetry.h"

namespace Tools
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using Core::Data::Point;
using Core::Data::PointDir;
using Core::Game::GameBoard;
using Core::Game::SwipeRule;
using Core::Items::Field;

namespace
{

std::string DirName(Direction d)
{
    return std::string(DirectionExtensions::ToString(d));
}

// The first field with an arc that crosses `field`, or nullptr.
const Field* CrossingArcField(const Field& field)
{
    // Crossing alone is no obstacle: only a crossing field that carries an arc blocks this one.
    for (const auto* other : field.Overlap())
        if (other->HasArc()) return other;
    return nullptr;
}

// Why an arc named (pos, dir) cannot be created on the board as it stands.
std::string ArcProblem(const GameBoard& board, const PointDir& arc)
{
    const std::string what = "arc " + arc.ToString() + ": ";
    // The tests go from the node to the field, then to its own arc and the crossing arcs. Each
    // relies on the one before, and the first match is the reason given.
    if (board.NodeAt(arc.Point) == nullptr) return what + "no node at " + arc.Point.ToString();
    const Field* field = board.GetFieldAt(arc.Point, arc.Direction);
    if (field == nullptr)
        return what + "no field leaves " + arc.Point.ToString() + " going " + DirName(arc.Direction) +
               " (arc on a missing field)";
    if (field->HasArc())
        return what + "the field " + field->ToString() + " already carries an arc (two arcs share a field)";
    if (const Field* blocker = CrossingArcField(*field))
        return what + "the field " + field->ToString() + " crosses the arc on " + blocker->ToString();
    return what + "cannot be placed";
}

// Why a push swipe is refused, as the game judges it.
std::string PushProblem(const Core::Game::Puzzle& puzzle, const PointDir& swipe)
{
    const GameBoard& board = puzzle.Board();
    const auto* node = board.NodeAt(swipe.Point);
    if (node == nullptr) return "no node at " + swipe.Point.ToString();
    if (!puzzle.PlayerState().HasNodeAt(node))
        return swipe.Point.ToString() + " is not on the player's island";
    const Field* field = board.GetFieldAt(swipe.Point, swipe.Direction);
    if (field == nullptr)
        return "no field leaves " + swipe.Point.ToString() + " going " + DirName(swipe.Direction);
    if (field->HasArc()) return "the field " + field->ToString() + " already carries an arc";
    // The held arc is read without a null test, so callers come here only when IsPulled() is true.
    if (field->Length() != puzzle.PulledArc()->Length())
        return "wrong length: the field " + field->ToString() + " is " + std::to_string(field->Length()) +
               " long, the held arc " + std::to_string(puzzle.PulledArc()->Length());
    if (const Field* blocker = CrossingArcField(*field))
        return "the field " + field->ToString() + " crosses the arc on " + blocker->ToString();
    return "the push is refused";
}

// Why a pull swipe is refused.
std::string PullProblem(const Core::Game::Puzzle& puzzle, const PointDir& swipe)
{
    const GameBoard& board = puzzle.Board();
    if (board.NodeAt(swipe.Point) == nullptr) return "no node at " + swipe.Point.ToString();
    // A pull moves away from the arc, so the arc is looked up on the far side of the node: the
    // swipe 2,1,Right needs an arc leaving (2,1) going Left.
    const auto* arc = board.GetArcAt(swipe.Point, DirectionExtensions::Opposite(swipe.Direction));
    if (arc == nullptr)
        return "no arc lies behind " + swipe.Point.ToString() + " for a swipe " + DirName(swipe.Direction);
    // Reached by elimination once a node and an arc are found; the island itself is not queried
    // here.
    return "the arc on " + arc->ToString() + " does not touch the player's island";
}

} // namespace

std::string LevelValidator::SwipeProblem(const Core::Game::Puzzle& puzzle, const PointDir& swipe)
{
    return puzzle.IsPulled() ? PushProblem(puzzle, swipe) : PullProblem(puzzle, swipe);
}

std::optional<std::string> LevelValidator::BuildProblem(const Core::Game::Level& level)
{
    // The builder's answer is final. The replay below only names the cause of a failure, and falls
    // back to "does not build" when it finds none.
    if (Core::Builders::GameBoardBuilder::BuildBoard(level) != nullptr) return std::nullopt;

    // Replay the building steps to find the first one that fails.
    if (level.StartNode() == level.FinalNode()) return "start equals final " + level.StartNode().ToString();
    if (level.Nodes().empty()) return "no nodes";
    GameBoard board(level);
    std::unordered_set<Point> placed;
    for (const Point& pos : level.Nodes())
    {
        // Tested before PlaceNode so that a duplicate gets its own wording instead of a general
        // placing failure.
        if (placed.contains(pos)) return "repeated node " + pos.ToString();
        if (!board.PlaceNode(std::make_unique<Core::Items::Node>(pos, false)))
        {
            // Walks the inner points of each field made so far, leaving out both ends: a field of
            // length 3 from (0,0) to (3,0) is tested at (1,0) and (2,0).
            for (const auto* field : board.Fields())
            {
                const Point step = DirectionExtensions::ToPoint(field->Direction());
                for (std::int32_t i = 1; i < field->Length(); ++i)
                    if (field->Position() + step * i == pos)
                        return "node " + pos.ToString() + " lies between the joined nodes " +
                               field->Position().ToString() + " and " + field->ConnectedPosition().ToString();
            }
            return "node " + pos.ToString() + " cannot be placed";
        }
        placed.insert(pos);
    }
    // Arcs go in by stored order, so of two that conflict the later one is named, and ArcProblem
    // sees the board with the earlier arcs already on it.
    for (const PointDir& arc : level.Arcs())
        if (!board.CreateArc(arc.Point, arc.Direction)) return ArcProblem(board, arc);
    return "does not build";
}

std::optional<std::string> LevelValidator::Check(const Core::Game::Level& level)
{
    // Past this line the board is known to build, which is why the result of BuildBoard goes into
    // the Puzzle without a null test.
    if (auto problem = BuildProblem(level)) return problem;

    Core::Game::Puzzle puzzle(Core::Builders::GameBoardBuilder::BuildBoard(level));
    if (level.StartPull() != Direction::None)
    {
        const PointDir pull(puzzle.StartNode()->Position(), level.StartPull());
        if (!puzzle.PullArc(pull.Point, pull.Direction))
            return "start pull " + SwipeRule::Format(pull) + " is refused: " + PullProblem(puzzle, pull);
    }

    // The tutorial runs while the level was never won, from the half-move the stored progress
    // has reached: two per push made, one more while an arc is held.
    const auto* tutorial = level.Tutorial();
    if (tutorial == nullptr || level.WinCount() > 0) return std::nullopt;
    const std::int64_t moves = puzzle.NumMoves();
    // Guards the cast below, where a negative count would wrap to a huge index. A step beyond the
    // end is still possible but harmless, as the loop then does not run.
    if (moves < 0 || moves > static_cast<std::int64_t>(tutorial->size())) return std::nullopt;
    // With one push made and an arc held this gives 2 * 1 + 1 = 3, so a tutorial of four swipes
    // has only its last one left to check.
    std::size_t step = static_cast<std::size_t>(2 * moves + (puzzle.IsPulled() ? 1 : 0));
    for (; step < tutorial->size(); ++step)
    {
        const PointDir& swipe = (*tutorial)[step];
        const std::string what =
            "tutorial step " + std::to_string(step + 1) + " (" + SwipeRule::Format(swipe) + ") is refused: ";
        // Caught before Play so the message speaks of the direction, not of a field or arc that
        // could not be found.
        if (swipe.Direction == Direction::None) return what + "None is not a swipe direction";
        // Read before Play, because an accepted swipe can change whether an arc is held and the
        // wording must fit the state in which the swipe was judged.
        const bool push = puzzle.IsPulled();
        if (!SwipeRule::Play(puzzle, swipe).Accepted())
            return what + (push ? PushProblem(puzzle, swipe) : PullProblem(puzzle, swipe));
    }
    return std::nullopt;
}

std::vector<std::string> LevelValidator::Warnings(const Core::Game::LevelPack& pack)
{
    std::vector<std::string> warnings;
    // Canonical board key to the number of the first level that had it.
    std::unordered_map<std::string, std::size_t> boards;
    for (std::size_t n = 0; n < pack.Levels().size(); ++n)
    {
        const Core::Game::Level& level = pack.Levels()[n];
        // Levels with a problem are skipped entirely, so they are never named as the earlier twin,
        // and the build and start pull below can be repeated without testing for failure.
        if (Check(level)) continue;
        const std::string what = "level " + std::to_string(n) + ": ";

        Core::Game::Puzzle puzzle(Core::Builders::GameBoardBuilder::BuildBoard(level));
        if (level.StartPull() != Direction::None)
            puzzle.PullArc(puzzle.StartNode()->Position(), level.StartPull());
        // Tested after the start pull, as that is the state in which the level opens. A win here
        // also rules out the tutorial warning below.
        if (puzzle.Win()) warnings.push_back(what + "already won at the start");

        // The tutorial as the game runs it (Check has found every step accepted).
        const auto* tutorial = level.Tutorial();
        const std::int64_t moves = puzzle.NumMoves();
        if (!puzzle.Win() && tutorial != nullptr && !tutorial->empty() && level.WinCount() <= 0 &&
            moves >= 0 && moves <= static_cast<std::int64_t>(tutorial->size()))
        {
            for (auto step = static_cast<std::size_t>(2 * moves + (puzzle.IsPulled() ? 1 : 0));
                 step < tutorial->size(); ++step)
                SwipeRule::Play(puzzle, (*tutorial)[step]);
            if (!puzzle.Win()) warnings.push_back(what + "the tutorial ends without a win");
        }

        // emplace keeps the first entry, so if levels 0, 3 and 7 share a board, both 3 and 7 are
        // reported against level 0.
        const auto [it, added] = boards.emplace(Core::Solve::LevelSymmetry::CanonicalKey(level), n);
        if (!added)
            warnings.push_back(what + "the same board as level " + std::to_string(it->second) +
                               " (up to a shift, turn or mirror)");
    }
    return warnings;
}

} // namespace Tools
