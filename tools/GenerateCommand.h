#pragma once

// quorlet-levels generate OUT [options]: new levels from a seed, written as a pack in the game's
// format with the game's own writer (OUT "-" writes it to standard output).
//
//   --seed N          the seed (default 1); the same arguments always give the same pack
//   --count N         levels to make (default 10, at most 10000)
//   --size WxH        the grid the nodes lie on (default 5x5; 2 to 10 each way)
//   --nodes N|A-B     nodes of a board (default: from the size)
//   --arcs N|A-B      arcs of a board (default: 2 to 6, from the board)
//   --min-par N       fewest pushes a level may take (default 1)
//   --max-par N       most pushes a level may take (default 99)
//   --ideas LIST      comma-separated: crossings, lengths, apart; each listed idea is used by
//                     every level and the others by none; "none" for none, "any" (the default)
//                     for no rule
//   --avoid FILE      never repeat a level of FILE, up to a shift, turn or mirror
//   --max-boards N    boards to try before giving up (default 200000)
//   --quiet           no progress lines
//
// Progress goes to stderr, one line for each level found: levels found, boards tried and
// positions searched. Exit 0 when every level was found; 1 (with the levels found written) when
// the boards ran out first.

#include <iosfwd>
#include <string>
#include <vector>

namespace Tools
{

int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Tools
