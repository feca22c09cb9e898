/*
 * Holds a round's event log against the level packs saved before and after it, and puts what
 * disagrees into lines of text; an empty result means no fault was found. The checks share small
 * readers for log entries but keep no state between calls, so they can run in any order. The lock
 * and repeated-win checks judge entries as they come, because earlier entries decide what a later
 * one may do. The progress and save checks gather from the whole log first and judge afterwards.
 */
#include "soak/SoakChecks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace Soak
{

namespace
{

using nlohmann::json;

// Joins frame numbers for a message: 12 and 40 give "12, 40", and an empty list gives "none".
std::string Frames(const std::vector<std::int64_t>& frames)
{
    std::string out;
    for (const std::int64_t f : frames)
        out += (out.empty() ? "" : ", ") + std::to_string(f);
    return out.empty() ? "none" : out;
}

std::int64_t FrameOf(const json& e)
{
    // The default's type decides what value() returns, so it is a 64-bit zero rather than a plain
    // int. An entry without a frame counts as frame 0.
    return e.value("frame", std::int64_t{0});
}

// The level an entry names (a log entry's "level" is its severity, not a number).
int LevelOf(const json& e)
{
    // value() with a number as default would throw where the field holds text, so the kind is
    // tested before it is read. The fallback -1 matches no index of a pack.
    const auto it = e.find("level");
    return it != e.end() && it->is_number_integer() ? it->get<int>() : -1;
}

} // namespace

std::vector<std::string> ProgressFaults(const RoundRecord& round)
{
    std::vector<std::string> faults;
    struct Wins
    {
        std::vector<std::int64_t> Frames;
        // Starts at the largest value so that the first win's move count replaces it. It is read
        // only for levels with at least one win entry.
        std::int64_t Fewest = std::numeric_limits<std::int64_t>::max();
    };
    std::map<int, Wins> wins;
    std::map<int, std::vector<std::int64_t>> restarts;
    for (const json& e : round.Events)
    {
        const std::string type = e.value("type", "");
        if (type == "win")
        {
            Wins& w = wins[LevelOf(e)];
            w.Frames.push_back(FrameOf(e));
            w.Fewest = std::min(w.Fewest, e.value("moves", std::int64_t{0}));
        }
        else if (type == "restart")
            restarts[LevelOf(e)].push_back(FrameOf(e));
    }
    const auto& before = round.Before.Levels();
    const auto& after = round.After.Levels();
    // Only levels present in both packs can be compared.
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    {
        const int level = static_cast<int>(i);
        const std::string name = "level " + std::to_string(level);
        // Indexing the map adds an empty list for a level never restarted, which prints as "none".
        const std::string restartFrames = " (restarts in frames " + Frames(restarts[level]) + ")";
        const auto& b = before[i];
        const auto& a = after[i];
        if (b.WinCount() > 0 && a.WinCount() < b.WinCount())
            faults.push_back(name + ": its win count fell from " + std::to_string(b.WinCount()) + " to " +
                             std::to_string(a.WinCount()) + restartFrames);
        // For a level won before, a best score of zero or less counts as lost, and a higher one as
        // worse: from 12 to 9 is fine, from 12 to 0 or to 15 is a fault.
        if (b.WinCount() > 0 && (a.MovesBestScore() <= 0 || a.MovesBestScore() > b.MovesBestScore()))
            faults.push_back(name + ": its best score went from " + std::to_string(b.MovesBestScore()) +
                             " to " + std::to_string(a.MovesBestScore()) + restartFrames);
        // A board won when built is excused from the comparisons with the win entries below, but
        // not from the checks above. A level past the end of the list is treated as an ordinary
        // one.
        if (i < round.WonWhenBuilt.size() && round.WonWhenBuilt[i]) continue;
        const Wins& w = wins[level];
        const std::int64_t stored = a.WinCount() - b.WinCount();
        // With a win count of 3 before and 5 after, 2 wins were stored, so the log must hold
        // exactly 2 win entries for the level.
        if (stored > 0 && stored != static_cast<std::int64_t>(w.Frames.size()))
            faults.push_back(name + ": " + std::to_string(stored) + " wins stored but " +
                             std::to_string(w.Frames.size()) + " played out (win entries in frames " +
                             Frames(w.Frames) + ")" + restartFrames);
        if (w.Frames.empty()) continue;
        std::int64_t best = w.Fewest;
        // Zero before the round means there was no score yet and must not enter the minimum. Wins
        // in 9 and 15 moves give 9 when the old best was 12 or missing, but 7 when it was 7.
        if (b.MovesBestScore() > 0) best = std::min(best, b.MovesBestScore());
        if (a.MovesBestScore() != best)
            faults.push_back(name + ": won in " + std::to_string(w.Fewest) + " moves (frames " +
                             Frames(w.Frames) + "), best score before " + std::to_string(b.MovesBestScore()) +
                             ", stored " + std::to_string(a.MovesBestScore()) + restartFrames);
    }
    return faults;
}

std::vector<std::string> LockFaults(const RoundRecord& round)
{
    std::vector<std::string> faults;
    // Raised while the log is read, so each start is judged by the wins before it. If it begins at
    // 4, starting level 5 is a fault until a win of level 4 raises it to 5.
    std::int32_t unlocked = round.Before.LockMaxLevel();
    for (const json& e : round.Events)
    {
        const std::string type = e.value("type", "");
        const int level = LevelOf(e);
        if (type == "win")
            unlocked = std::max(unlocked, level + 1);
        else if (type == "level" && e.value("mode", "") == "play" && level > unlocked)
            faults.push_back("frame " + std::to_string(FrameOf(e)) + ": locked level " +
                             std::to_string(level) + " started in play (the highest unlocked is " +
                             std::to_string(unlocked) + ")");
    }
    // The saved value may not exceed what the starting value and the logged wins account for.
    if (round.After.LockMaxLevel() > unlocked)
        faults.push_back("the highest unlocked level rose to " + std::to_string(round.After.LockMaxLevel()) +
                         " though the wins unlocked up to " + std::to_string(unlocked));
    return faults;
}

std::vector<std::string> RepeatedWinFaults(const RoundRecord& round)
{
    std::vector<std::string> faults;
    // By level: the frame of its last win while nothing the player did has happened since.
    std::map<int, std::int64_t> wonAt;
    int lastWon = -1;
    bool listSinceWin = false;
    std::size_t reported = 0;
    for (const json& e : round.Events)
    {
        const std::string type = e.value("type", "");
        const int level = LevelOf(e);
        if (type == "win")
        {
            // The count goes up only when an earlier win is still on record, and only the first
            // three repeats get a line of their own. The record then moves on to this win, so the
            // next repeat names the latest one.
            if (const auto it = wonAt.find(level); it != wonAt.end() && reported++ < 3)
                faults.push_back("frame " + std::to_string(FrameOf(e)) + ": level " + std::to_string(level) +
                                 " won again with no move, restart or entry since its win in frame " +
                                 std::to_string(it->second));
            wonAt[level] = FrameOf(e);
            lastWon = level;
            listSinceWin = false;
        }
        else if (type == "move" && e.value("accepted", false))
            wonAt.erase(level);
        else if (type == "restart")
            wonAt.erase(level);
        // Out of play, the player may enter any level again (its win may come in the frame it is
        // entered, before the entry's own line).
        else if (type == "level" && e.value("mode", "") == "list")
        {
            listSinceWin = true;
            // Every level is cleared, not just the one named, since any of them may be entered
            // from the list. This also covers a win logged just before its own entry line.
            wonAt.clear();
        }
        // The flow's own return to the level just won (the last level) is no entry.
        else if (type == "level" && !(level == lastWon && !listSinceWin))
            wonAt.erase(level);
    }
    // Five repeats give three full lines and then "... and 2 more".
    if (reported > 3) faults.push_back("... and " + std::to_string(reported - 3) + " more wins of that kind");
    return faults;
}

std::vector<std::string> SaveFaults(const std::vector<json>& events)
{
    std::int64_t saves = 0;
    std::vector<std::int64_t> changes; // frames of accepted moves and restarts
    for (const json& e : events)
    {
        const std::string type = e.value("type", "");
        if (type == "save" && e.value("ok", false))
            ++saves;
        else if ((type == "move" && e.value("accepted", false)) || type == "restart")
            changes.push_back(FrameOf(e));
    }
    // One successful save anywhere in the round is enough, however many changes there were. A save
    // entry without a true "ok" does not count.
    if (saves > 0 || changes.empty()) return {};
    return {"saves are on, yet no save was written after the moves taken and restarts at frames " +
            Frames(changes)};
}

} // namespace Soak
