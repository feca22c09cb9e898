/*
 * Runs the sub-commands of a command-line tool that reads level packs and draws, plays, checks,
 * solves or rewrites their levels. The dispatcher at the end passes the whole argument list on, so
 * in each command args[0] is the command's own name and the file comes after it. Printing and
 * solving share one step that picks the levels to go through; playing, solving and replaying open
 * a level in the same way, so they start from the same position. A level that fails does not stop
 * the loop over a pack: the failure is kept in the exit status and the next level follows.
 */
#include "LevelTool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "CommandSupport.h"
#include "GenerateCommand.h"
#include "LevelValidator.h"
#include "StatsCommand.h"
#include "core/builders/BoardPrinter.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/data/PointDir.h"
#include "core/data/PrintableExcerpt.h"
#include "core/format/LevelParser.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "core/records/LevelPack.h"
#include "core/solve/Solver.h"

namespace Tools
{

using Core::Builders::BoardPrinter;
using Core::Builders::GameBoardBuilder;
using Core::Data::Direction;
using Core::Data::PointDir;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::Puzzle;
using Core::Game::SwipeRule;

namespace
{

// Names, paths and messages as they may be shown: control bytes and invalid UTF-8 escaped, so
// that nothing read from a file or typed on the command line acts on the terminal.
std::string Shown(const std::string& text)
{
    // Escaping happens when text is written out, not when it is read, so lookups and file access
    // still use the original string.
    return Core::Data::PrintableExcerpt(text);
}

// A level number: plain decimal digits that fit 32 bits.
std::optional<std::size_t> ParseLevelNumber(const std::string& text)
{
    // Zero is accepted here because levels count from 0; a caller for which zero makes no sense
    // has to test for it.
    const auto value = ParseCount(text);
    if (!value) return std::nullopt;
    return static_cast<std::size_t>(*value);
}

// Checks that `number` names a level of the pack.
bool HasLevel(const LevelPack& pack, std::size_t number, const std::string& path, std::ostream& err)
{
    // The highest valid number is one below the size: a pack of 3 levels accepts 0, 1 and 2, and
    // an empty pack accepts none.
    if (number < pack.Levels().size()) return true;
    err << "error: " << Shown(path) << " has no level " << number << " (it has " << pack.Levels().size()
        << (pack.Levels().size() == 1 ? " level)\n" : " levels)\n");
    return false;
}

// Words the error for a board whose picture could not be made. A picture has a cell for each point
// and for each gap between points, so a size of 4 by 3 is reported as 9 columns and 7 rows. The
// sizes are widened to 64 bits before doubling so that a huge board cannot overflow the sum.
std::string TooLargeText(const Core::Game::GameBoard& board)
{
    const std::int64_t cols = 2 * static_cast<std::int64_t>(board.Size().x) + 1;
    const std::int64_t rows = 2 * static_cast<std::int64_t>(board.Size().y) + 1;
    return "the board is too large to draw (" + std::to_string(cols) + " columns, " + std::to_string(rows) +
           " rows; at most " + std::to_string(BoardPrinter::MaxPictureCells) + ")";
}

// The puzzle of a level as the game resumes it: a pull in progress when it was saved is made
// again from the start node.
std::unique_ptr<Puzzle> OpenLevel(const Level& level)
{
    // A level that does not build gives a null pointer, which callers have to test before using
    // the puzzle.
    auto board = GameBoardBuilder::BuildBoard(level);
    if (!board) return nullptr;
    auto puzzle = std::make_unique<Puzzle>(std::move(board));
    // The pull is made on the puzzle, so it has to come after the board has been handed over. With
    // the arc held again, the first swipe a caller plays is a push.
    if (level.StartPull() != Direction::None)
        puzzle->PullArc(puzzle->StartNode()->Position(), level.StartPull());
    return puzzle;
}

// The pack named by args[1] and the level chosen by the optional args[2]. When anything is
// wrong the error is written and Status holds the exit status to end with.
struct Selection
{
    // Empty whenever Status is not Ok, so callers test this one member and return Status when it
    // is missing.
    std::optional<LevelPack> Pack;
    std::size_t First = 0;
    std::size_t End = 0; // one past the last level to go through
    int Status = LevelTool::Ok;
};

// The tests form one chain, so the first that fails sets the status and the later ones are
// skipped: argument count, then the level number, then the file, then whether the pack has that
// level. A mistyped number is therefore a usage error even when the file does not exist.
Selection SelectLevels(const std::vector<std::string>& args, const std::string& usage, std::ostream& err)
{
    Selection selection;
    std::optional<std::size_t> only;
    if (args.size() < 2 || args.size() > 3)
        selection.Status = UsageError(err, usage);
    else if (args.size() == 3 && !(only = ParseLevelNumber(args[2])))
        selection.Status = UsageError(err, "LEVEL must be a level number, not '" + args[2] + "'");
    else if (!(selection.Pack = ReadPackOrSay(args[1], err)) ||
             (only && !HasLevel(*selection.Pack, *only, args[1], err)))
        selection.Status = LevelTool::Failed;
    if (selection.Status != LevelTool::Ok)
    {
        // The pack may have been read before its level number was found missing, so it is dropped
        // to keep the rule that a failed selection holds no pack.
        selection.Pack.reset();
        return selection;
    }
    // LEVEL 2 gives the range 2 to 3, which is that one level. Without LEVEL the range covers the
    // whole pack, and an empty pack gives an empty range that ends with status Ok.
    selection.First = only.value_or(0);
    selection.End = only ? *only + 1 : selection.Pack->Levels().size();
    return selection;
}

// The picture of a board with its start node drawn as 'S' and its final node as 'F' (a start
// node that is also the final one shows as 'S').
std::string MarkedPicture(const Core::Game::GameBoard& board, std::string picture)
{
    const auto& nodes = board.Nodes().Items();
    // The minimum search below starts from the first node, so a board without nodes has to leave
    // here.
    if (nodes.empty()) return picture;
    // The picture starts at the lowest x and y in use rather than at 0, so both are needed to turn
    // a node's position into a cell.
    std::int64_t minX = nodes.front()->Position().x;
    std::int64_t minY = nodes.front()->Position().y;
    for (const auto* node : nodes)
    {
        minX = std::min<std::int64_t>(minX, node->Position().x);
        minY = std::min<std::int64_t>(minY, node->Position().y);
    }
    // Offsets at which the picture's lines begin, so that a row number can be turned into an index
    // without assuming that lines are equally long.
    std::vector<std::size_t> lineStarts = {0};
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (picture[i] == '\n') lineStarts.push_back(i + 1);
    auto mark = [&](const Core::Items::Node* node, char symbol)
    {
        // Neighbouring points are two cells apart, with the cell between them left for an arc.
        // With minX 1 and minY 0, a node at 3,1 lands on row 2, column 4.
        const auto row = static_cast<std::size_t>(2 * (node->Position().y - minY));
        const auto column = static_cast<std::size_t>(2 * (node->Position().x - minX));
        if (row >= lineStarts.size()) return;
        const std::size_t at = lineStarts[row] + column;
        // Overwrites nothing but a node's own symbol or an 'F' set earlier, so a position that
        // does not match the picture cannot damage an arc or a line break.
        if (at < picture.size() && (picture[at] == BoardPrinter::Node || picture[at] == 'F'))
            picture[at] = symbol;
    };
    // Final nodes go first. The start node is marked last and may replace an 'F', which is what
    // makes a node that is both show as 'S'.
    for (const auto* node : nodes)
        if (node->Final()) mark(node, 'F');
    if (board.StartNode() != nullptr) mark(board.StartNode(), 'S');
    return picture;
}

// Draws the boards as stored, without opening a puzzle, so a saved start pull is not made and its
// arc still lies on its field.
int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto selection = SelectLevels(args, "print takes FILE [LEVEL]", err);
    if (!selection.Pack) return selection.Status;

    out << "legend: S start node, F final node, O other node, - and | arcs; the first line is the lowest "
           "row\n";
    int status = LevelTool::Ok;
    for (std::size_t n = selection.First; n < selection.End; ++n)
    {
        const Level& level = selection.Pack->Levels()[n];
        out << "level " << n << ": " << Shown(level.Name()) << "\n";
        const auto board = GameBoardBuilder::BuildBoard(level);
        if (!board)
        {
            out << "does not build\n";
            status = LevelTool::Failed;
            continue;
        }
        const auto picture = board->GetBoard({}, {});
        if (!picture)
        {
            // Results and errors go to different streams. Flushing here keeps the error after the
            // output of the earlier levels when both reach the same terminal.
            out.flush();
            err << "error: level " << n << ": " << TooLargeText(*board) << "\n";
            status = LevelTool::Failed;
            continue;
        }
        out << MarkedPicture(*board, *picture);
        out << "best " << level.MovesBestScore() << " (the fewest pushes of a win; 0: never won)\n";
    }
    return status;
}

// Plays the swipes in the order given and then prints the final board with one line of state. A
// refused swipe does not end the run; the next one is tried on the puzzle as it then stands.
int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 3) return UsageError(err, "play takes FILE LEVEL [SWIPE ...]");
    const auto number = ParseLevelNumber(args[2]);
    if (!number) return UsageError(err, "LEVEL must be a level number, not '" + args[2] + "'");
    std::vector<PointDir> swipes;
    // The swipes are parsed before the pack is read, so a typing error in the last one ends with a
    // usage error and none of them is played.
    for (std::size_t i = 3; i < args.size(); ++i)
    {
        const auto swipe = SwipeRule::Parse(args[i]);
        if (!swipe)
            return UsageError(err, "'" + args[i] +
                                       "' is not a swipe X,Y,DIR with DIR one of Up, Down, Left, Right");
        swipes.push_back(*swipe);
    }
    const auto pack = ReadPackOrSay(args[1], err);
    if (!pack) return LevelTool::Failed;
    if (!HasLevel(*pack, *number, args[1], err)) return LevelTool::Failed;

    const auto puzzle = OpenLevel(pack->Levels()[*number]);
    if (!puzzle)
    {
        err << "error: level " << *number << " does not build\n";
        return LevelTool::Failed;
    }
    // The picture is made once and thrown away, to find out before any swipe is reported whether
    // the board can be drawn at the end.
    if (!puzzle->Board().GetBoard({}, {}))
    {
        err << "error: level " << *number << ": " << TooLargeText(puzzle->Board()) << "\n";
        return LevelTool::Failed;
    }

    // Every swipe is played and reported; each refused one is also named on stderr with the
    // reason, and makes the exit status 1.
    std::vector<std::string> refusals;
    for (std::size_t i = 0; i < swipes.size(); ++i)
    {
        const PointDir& swipe = swipes[i];
        // Must be read before the move: an accepted pull leaves an arc held and an accepted push
        // lets it go, so asking afterwards would name the wrong kind of swipe.
        const bool push = puzzle->IsPulled();
        // The reason is asked for before the move because it describes the puzzle as it stands. It
        // is used when the move is refused and ignored otherwise.
        const std::string problem = LevelValidator::SwipeProblem(*puzzle, swipe);
        const bool ok = push ? puzzle->PushArc(swipe.Point, swipe.Direction)
                             : puzzle->PullArc(swipe.Point, swipe.Direction);
        out << SwipeRule::Format(swipe) << (push ? " push " : " pull ") << (ok ? "ok" : "refused") << "\n";
        if (!ok)
            refusals.push_back("swipe " + std::to_string(i + 1) + " (" + SwipeRule::Format(swipe) + ", a " +
                               (push ? "push" : "pull") + ") is refused: " + problem);
    }

    // The fields the puzzle currently offers for a push are handed to the printer along with the
    // board, so the picture can show them.
    const auto& state = puzzle->PlayerState();
    const auto& pushFields = state.PushFields().Items();
    out << puzzle->Board().GetBoard({}, std::span<Core::Items::Field* const>(pushFields)).value_or("");
    // The held arc is looked at after IsPulled has confirmed there is one; otherwise the line says
    // held=none.
    out << "moves=" << puzzle->NumMoves() << " best=" << puzzle->MovesBestScore()
        << " win=" << (puzzle->Win() ? "true" : "false") << " held="
        << (puzzle->IsPulled() ? std::to_string(puzzle->PulledArc()->Length()) : std::string("none"))
        << " player=" << state.PullPosition().ToString() << "\n";
    if (refusals.empty()) return LevelTool::Ok;
    out.flush();
    for (const auto& refusal : refusals)
        err << "error: " << Shown(refusal) << "\n";
    return LevelTool::Failed;
}

// A problem found by Check makes the exit status 1. Warnings go to the error stream and leave the
// status alone, so a pack that has nothing but warnings still ends with 0.
int Validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) return UsageError(err, "validate takes FILE");
    const auto pack = ReadPackOrSay(args[1], err);
    if (!pack) return LevelTool::Failed;
    int status = LevelTool::Ok;
    for (std::size_t n = 0; n < pack->Levels().size(); ++n)
    {
        const auto problem = LevelValidator::Check(pack->Levels()[n]);
        out << "level " << n << ": " << problem.value_or("ok") << "\n";
        if (problem) status = LevelTool::Failed;
    }
    out.flush();
    for (const auto& warning : LevelValidator::Warnings(*pack))
        err << "warning: " << Shown(warning) << "\n";
    return status;
}

// Plays the line from the level as stored and checks that it wins with exactly `par` pushes,
// every swipe accepted. The solver works on its own reduced copy of the board; this keeps a
// fault there from ever being printed as an answer.
bool Replays(const Level& level, const Core::Solve::SolveResult& result)
{
    // The level must be one that builds, as the pointer is used without a test; Solve calls this
    // after opening the same level successfully.
    const auto puzzle = OpenLevel(level);
    // The counter may not start at zero, so the difference is compared: 7 before and 10 after
    // counts as 3 pushes.
    const std::int64_t before = puzzle->NumMoves();
    for (const PointDir& swipe : result.Swipes)
        if (!SwipeRule::Play(*puzzle, swipe).Accepted()) return false;
    return puzzle->Win() && puzzle->NumMoves() - before == result.Pushes;
}

// Takes its own copy of the arguments because the option is removed from the end, which leaves
// SelectLevels with the plain FILE [LEVEL] form. The option is recognised as the last argument and
// nowhere else.
int Solve(std::vector<std::string> args, std::ostream& out, std::ostream& err)
{
    // --max-states=N lowers the search limit, to find out quickly that a big level is too big.
    Core::Solve::SolveLimits limits;
    const std::string limitOption = "--max-states=";
    if (!args.empty() && args.back().starts_with(limitOption))
    {
        const auto limit = ParseLevelNumber(args.back().substr(limitOption.size()));
        if (!limit || *limit == 0)
            return UsageError(err, "--max-states takes a positive number, not '" + args.back() + "'");
        // The option can lower the limit but not raise it: a number above the default leaves the
        // default in force.
        limits.MaxPositions = std::min(*limit, limits.MaxPositions);
        args.pop_back();
    }
    const auto selection = SelectLevels(args, "solve takes FILE [LEVEL] [--max-states=N]", err);
    if (!selection.Pack) return selection.Status;

    int status = LevelTool::Ok;
    for (std::size_t n = selection.First; n < selection.End; ++n)
    {
        const Level& level = selection.Pack->Levels()[n];
        // The search starts from the opened puzzle, with any saved pull already made, which is the
        // same start Replays uses to test the answer.
        const auto puzzle = OpenLevel(level);
        if (!puzzle)
        {
            out << "level " << n << ": does not build\n";
            status = LevelTool::Failed;
            continue;
        }
        const auto result = Core::Solve::Solver::Solve(*puzzle, limits);
        switch (result.Outcome)
        {
        // That no win exists is an answer, not an error, so it goes to the normal output and the
        // status stays as it is.
        case Core::Solve::SolveOutcome::Unsolvable:
            out << "level " << n << ": unsolvable\n";
            break;
        case Core::Solve::SolveOutcome::GaveUp:
            out.flush();
            // The search says only that it gave up: at the positions limit when that many
            // were kept, otherwise at its memory or work limit.
            if (result.Positions >= limits.MaxPositions)
                err << "error: level " << n << ": the search stopped at its limit of " << limits.MaxPositions
                    << " positions (--max-states); the level is too large to solve\n";
            else
                err << "error: level " << n << ": the search stopped at its memory limit ("
                    << (limits.MaxBytes >> 20) << " MB of positions) or its work limit (" << limits.MaxWork
                    << " steps) after " << result.Positions
                    << " positions; the level is too large to solve\n";
            status = LevelTool::Failed;
            break;
        case Core::Solve::SolveOutcome::Solved:
            if (!Replays(level, result))
            {
                out.flush();
                err << "error: level " << n << ": the line found does not replay to a win\n";
                status = LevelTool::Failed;
                break;
            }
            out << "level " << n << ": par " << result.Pushes << "\n";
            // Swipes are separated by single spaces with none at the end, so the line can be
            // pasted after "play FILE LEVEL". An empty solution still prints its line break, which
            // keeps two lines for each solved level.
            for (std::size_t i = 0; i < result.Swipes.size(); ++i)
                out << (i ? " " : "") << SwipeRule::Format(result.Swipes[i]);
            out << "\n";
            break;
        }
    }
    return status;
}

// Standard output needs the text itself, while a path is left to the file writer, so the two cases
// report failure differently: the first through a result that holds either text or an error, the
// second through an optional error that is empty on success.
int Roundtrip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 3) return UsageError(err, "roundtrip takes IN OUT");
    const auto pack = ReadPackOrSay(args[1], err);
    if (!pack) return LevelTool::Failed;
    if (args[2] == "-")
    {
        const auto text = Core::Game::LevelParser::WritableText(*pack);
        if (!text)
        {
            err << "error: cannot write the pack: " << Shown(text.Error()) << "\n";
            return LevelTool::Failed;
        }
        out << *text;
        return LevelTool::Ok;
    }
    if (const auto error = Core::Game::LevelParser::WriteLevelPackFile(*pack, args[2]))
    {
        err << "error: " << Shown(*error) << "\n";
        return LevelTool::Failed;
    }
    return LevelTool::Ok;
}

} // namespace

// The generate, stats and pars commands are described here too, although their code is elsewhere,
// so a change to their options has to be repeated in this text.
std::string LevelTool::UsageText()
{
    return "usage:\n"
           "  quorlet-levels print FILE [LEVEL]           text picture of every level, or of LEVEL\n"
           "  quorlet-levels play FILE LEVEL [SWIPE ...]  play swipes X,Y,DIR (DIR: Up, Down, Left, Right)\n"
           "  quorlet-levels validate FILE                check every level; exit 0 when all are sound\n"
           "  quorlet-levels solve FILE [LEVEL]           fewest pushes that win, and a line of swipes\n"
           "                 [--max-states=N]             (stops after N positions; at most 500000)\n"
           "  quorlet-levels roundtrip IN OUT             read IN and write it to OUT with the game's "
           "writer (OUT -: stdout)\n"
           "  quorlet-levels generate OUT [OPTIONS]       new levels from a seed, written as a pack (OUT -:\n"
           "                                              stdout); OPTIONS: --seed N, --count N, --size "
           "WxH,\n"
           "                 --nodes N|A-B, --arcs N|A-B, --min-par N, --max-par N, --avoid FILE,\n"
           "                 --ideas crossings,lengths,apart|none|any, --max-boards N, --quiet\n"
           "  quorlet-levels stats FILE [LEVEL]           par, nodes, arcs, fields, crossings, positions\n"
           "  quorlet-levels pars FILE                    every level's par as JSON (the game's par file)\n"
           "LEVEL counts from 0. Exit status: 0 ok, 1 bad file or refused input, 2 usage error.\n";
}

// Command names are compared exactly, including case. Asking for help is a success and prints to
// the normal output, whereas a missing or unknown command is a usage error. The chosen command's
// return value is passed on unchanged as the exit status.
int LevelTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) return UsageError(err, "no command given");
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h")
    {
        out << UsageText();
        return Ok;
    }
    if (command == "print") return Print(args, out, err);
    if (command == "play") return Play(args, out, err);
    if (command == "validate") return Validate(args, out, err);
    if (command == "solve") return Solve(args, out, err);
    if (command == "roundtrip") return Roundtrip(args, out, err);
    if (command == "generate") return RunGenerate(args, out, err);
    if (command == "stats") return RunStats(args, out, err);
    if (command == "pars") return RunPars(args, out, err);
    return UsageError(err, "unknown command '" + command + "'");
}

} // namespace Tools
