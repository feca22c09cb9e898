#pragma once

// quorlet-levels stats FILE [LEVEL]: one line a level with what makes it hard, to order a pack:
//
//   level N: par P nodes N arcs A fields F crossings C positions S
//
// par is the fewest pushes that win ("unsolvable", or "gave-up" when the search reached its
// bound); crossings counts the pairs of fields that cross; positions is how many positions the
// solver kept on its way to the answer, a measure of how much there is to try. Exit 1 when a
// level does not build or the search gives up.

#include <iosfwd>
#include <string>
#include <vector>

namespace Tools
{

// quorlet-levels pars FILE: the par of every level as JSON, {"pars": [P0, P1, ...]} by level
// number (null for a level without a win), the file the game ships beside its pack
// (assets/Levels/BeginnerLevels.par.json). Exit 1 when the search gives up on a level.
int RunPars(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Tools
