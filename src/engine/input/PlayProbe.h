#pragma once

// What is in play, for a look at the running game from outside (the web page's test hook): the
// level being played and the grid points of its board's nodes. With ScriptProbe's node locator
// (where each node is on the screen) and idle checks it makes the page's `play` report, so a
// browser test can swipe on a node with real touch events and wait until the game is at rest.
//
//   AddBoardReporter(fn)   fn() gives the board in play, or nothing when this reporter has no
//                          board taking swipes (list mode, a board being sent away); the newest
//                          reporter that answers wins
//   Remove(id)             takes a reporter away (components do at destruction)
//   BoardInPlay            asks the reporters
//
// Main thread only, like the scene. Process-wide: one game runs at a time.

#include "core/data/Point.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine
{

struct PlayBoard
{
    int Level = 0; // counted from 0, as the level store counts
    std::vector<Core::Data::Point> Nodes;
};

class PlayProbe
{
public:
    using BoardReporter = std::function<std::optional<PlayBoard>()>;

    PlayProbe() = delete;

    // Returns the id for Remove (never 0); an empty function is not added and yields 0.
    static std::uint64_t AddBoardReporter(BoardReporter reporter);
    static void Remove(std::uint64_t id);

    static std::optional<PlayBoard> BoardInPlay();
};

} // namespace engine
