#pragma once

// The par of every level of the shipped pack (the fewest pushes that win, as the solver finds
// them), read from the file beside the pack ("Levels/BeginnerLevels.par.json", written by
// `quorlet-levels pars`), and the stars a best score earns against it.
//
//   Par(level)          the par, or none: no such level, a level without a win (null in the
//                       file), or a file that is missing, malformed or made for a pack of
//                       another length (said once in the log; the game plays on without pars)
//   Stars(best, par)    0 for a level never won (best 0) or without a par; 3 at par or below;
//                       2 up to half as many pushes again (par + max(1, ceil(par / 2)));
//                       1 for any other win. Stars come from the best score; nothing stores them
//   Parse(text, count)  the pars in a file's text for a pack of `count` levels, or why not
//
// The file is read on the first Par call (main thread) and kept for the process; Forget()
// drops it, for a test that swaps the assets.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace View::Game
{

class LevelPars
{
public:
    static constexpr const char* Resource = "Levels/BeginnerLevels.par";
    // A par file holds one number a level; more entries than this is not a par file.
    static constexpr std::size_t MaxLevels = 100000;

    static std::optional<std::int64_t> Par(int level);
    static int Stars(std::int64_t best, std::optional<std::int64_t> par);

    using Table = std::vector<std::optional<std::int64_t>>;
    static std::variant<Table, std::string> Parse(const std::string& text, std::size_t count);

    static void Forget();
};

} // namespace View::Game
