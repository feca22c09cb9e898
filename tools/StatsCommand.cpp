/*
 * Implements two reports over a level pack, both ending in an exit status. Each checks its
 * arguments, reads the pack, then runs the solver level by level and writes to the output stream
 * as it goes. A level the solver gives up on sets the status to 1 but doesn't stop the loop, so
 * later levels are still reported.
 */
#include "StatsCommand.h"

#include <ostream>

#include "CommandSupport.h"
#include "core/builders/GameBoardBuilder.h"
#include "core/game/GameBoard.h"
#include "core/items/Field.h"
#include "core/solve/Solver.h"

namespace Tools
{

int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 2 || args.size() > 3) return UsageError(err, "stats takes FILE [LEVEL]");
    std::optional<std::int32_t> only;
    // The assignment inside the test stores the parsed number and checks that there is one. With
    // no LEVEL argument, the optional stays empty, which later means every level.
    if (args.size() == 3 && !(only = ParseCount(args[2])))
        return UsageError(err, "LEVEL must be a level number, not '" + args[2] + "'");
    const auto pack = ReadPackOrSay(args[1], err);
    if (!pack) return 1;
    const auto count = pack->Levels().size();
    // Levels count from 0, so a pack of 5 accepts 0 to 4. The cast would make a negative number
    // huge, so this comparison rejects that too.
    if (only && static_cast<std::size_t>(*only) >= count)
    {
        err << "error: " << args[1] << " has no level " << *only << " (it has " << count
            << (count == 1 ? " level)\n" : " levels)\n");
        return 1;
    }

    int status = 0;
    const std::size_t first = only ? static_cast<std::size_t>(*only) : 0;
    const std::size_t end = only ? first + 1 : count;
    for (std::size_t n = first; n < end; ++n)
    {
        const auto& level = pack->Levels()[n];
        const auto board = Core::Builders::GameBoardBuilder::BuildBoard(level);
        if (!board)
        {
            out << "level " << n << ": does not build\n";
            status = 1;
            continue;
        }
        // Each crossing is counted from both of its fields, so the sum is halved when printed: 3
        // crossing pairs add up to 6 here.
        std::size_t crossings = 0;
        for (const auto* field : board->Fields())
            crossings += field->Overlap().Items().size();
        const auto result = Core::Solve::Solver::SolveLevel(level);
        out << "level " << n << ": par ";
        switch (result.Outcome)
        {
        case Core::Solve::SolveOutcome::Solved:
            out << result.Pushes;
            break;
        case Core::Solve::SolveOutcome::Unsolvable:
            out << "unsolvable";
            break;
        case Core::Solve::SolveOutcome::GaveUp:
            out << "gave-up";
            status = 1;
            break;
        }
        out << " nodes " << level.Nodes().size() << " arcs " << level.Arcs().size() << " fields "
            << board->Fields().Items().size() << " crossings " << crossings / 2 << " positions "
            << result.Positions << "\n";
    }
    return status;
}

int RunPars(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) return UsageError(err, "pars takes FILE");
    const auto pack = ReadPackOrSay(args[1], err);
    if (!pack) return 1;
    // One number a level, by level number: the fewest pushes that win, or null for a level
    // that does not build or has no win. The game reads this file beside its pack.
    int status = 0;
    out << "{\n  \"pars\": [";
    const auto& levels = pack->Levels();
    for (std::size_t n = 0; n < levels.size(); ++n)
    {
        // Starts a new row every ten levels: level 0 gets only a line break, level 3 a comma and a
        // space, level 10 a comma and a line break.
        out << (n == 0 ? "" : ",") << (n % 10 == 0 ? "\n    " : " ");
        const auto result = Core::Solve::Solver::SolveLevel(levels[n]);
        if (result.Outcome == Core::Solve::SolveOutcome::Solved)
            out << result.Pushes;
        else
        {
            out << "null";
            // An unsolvable level is a valid null and leaves the status alone. The message goes to
            // the error stream to keep the JSON intact.
            if (result.Outcome == Core::Solve::SolveOutcome::GaveUp)
            {
                err << "error: level " << n << ": the search gave up before it found the par\n";
                status = 1;
            }
        }
    }
    out << "\n  ]\n}\n";
    return status;
}

} // namespace Tools
