#pragma once

// The sub-commands of quorlet-levels, the level designer's and tester's tool:
//
//   print FILE [LEVEL]             the text picture of one level or of every level
//   play FILE LEVEL [SWIPE ...]    plays swipes X,Y,DIR on a level as stored and shows the result
//   validate FILE                  says for every level whether it is sound, and why not
//   solve FILE [LEVEL]             the fewest pushes that win, with a line of swipes that does it
//   roundtrip IN OUT               reads a pack and writes it again with the game's own writer
//                                  (OUT "-": standard output; anything at OUT but a regular
//                                  file is refused)
//
// Results go to `out`; every error is one line on `err` starting with "error: ". The exit
// status is 0 on success, 1 for a bad file or refused input, 2 for a usage error.

#include <iosfwd>
#include <string>
#include <vector>

namespace Tools
{

class LevelTool
{
public:
    LevelTool() = delete;

    static constexpr int Ok = 0;
    static constexpr int Failed = 1;
    static constexpr int Usage = 2;

    // Runs the sub-command named by args[0] with the remaining arguments.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The usage text.
    static std::string UsageText();
};

} // namespace Tools
