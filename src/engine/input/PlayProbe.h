#pragma once

// What is in play, for a look at the running game from outside (the web page's test hook, the
// desktop window's `play` entry): the level being played and the grid points of its board's
// nodes, or, in the level list, the level at the list's centre. With ScriptProbe's node locator
// (where each node is on the screen) and idle checks it makes the page's `play` and `list`
// reports, so a browser test can swipe on a node with real touch events, drag the list and wait
// until the game is at rest.
//
//   AddBoardReporter(fn)   fn() gives the board in play, or nothing when this reporter has no
//                          board taking swipes (list mode, a board being sent away); the newest
//                          reporter that answers wins
//   AddListReporter(fn)    fn() gives the level list as it stands while it is shown (list mode),
//                          or nothing; the newest reporter that answers wins
//   Remove(id)             takes a reporter of either kind away (components do at destruction)
//   BoardInPlay, ListShown ask the reporters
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

struct PlayList
{
    int Level = 0;        // the level at the list's centre, the one a tap there opens; from 0
    int LastUnlocked = 0; // the highest level that opens; the levels after it are locked
};

class PlayProbe
{
public:
    using BoardReporter = std::function<std::optional<PlayBoard>()>;
    using ListReporter = std::function<std::optional<PlayList>()>;

    PlayProbe() = delete;

    // Returns the id for Remove (never 0); an empty function is not added and yields 0.
    static std::uint64_t AddBoardReporter(BoardReporter reporter);
    static std::uint64_t AddListReporter(ListReporter reporter);
    static void Remove(std::uint64_t id);

    static std::optional<PlayBoard> BoardInPlay();
    static std::optional<PlayList> ListShown();
};

} // namespace engine
