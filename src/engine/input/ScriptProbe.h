#pragma once

// What a scripted run may ask the game, so that an input script can address the game instead of
// pixels: where a node of the board in play is on the screen (`swipe-node`), and whether the game
// has come to rest (`wait-idle`). The game registers the answers; the headless runner asks, and
// so does the game where it waits for a calm moment (a tip that must not talk over a move).
//
//   AddNodeLocator(fn)      fn(x, y) gives the screen position (pixels, y up) of node (x, y) of
//                           the board in play, or nothing; the newest locator that answers wins
//   AddIdleCheck(fn)        fn() gives nullptr when its part of the game is at rest, else a few
//                           words saying what still moves ("a move animates")
//   AddSettle(fn)           fn() finishes work under way in the background (a save being
//                           written) so that its results are recorded before a run ends
//   Remove(id)              takes a locator, check or settle function away (components do at
//                           destruction)
//   NodeScreenPosition      asks the locators
//   BusyReason              nullptr when every check is at rest, else the first reason
//   Settle                  runs every settle function (the headless runner, before it stops)
//   CountWorkStep           the game took one more step of work that a frame repeats for as
//                           long as it has some (a swipe taken from a board's queue), so that a
//                           watcher can tell a frame that works on for ever from a slow one
//   WorkSteps               the steps counted so far; any thread may read it while a frame runs
//
// Main thread only, like the scene (except WorkSteps). Process-wide: one game runs at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/math/Math.h"

namespace engine
{

class ScriptProbe
{
public:
    using NodeLocator = std::function<std::optional<Vector2>(int x, int y)>;
    using IdleCheck = std::function<const char*()>;

    ScriptProbe() = delete;

    static std::uint64_t AddNodeLocator(NodeLocator locator);
    static std::uint64_t AddIdleCheck(IdleCheck check);
    static std::uint64_t AddSettle(std::function<void()> settle);
    static void Remove(std::uint64_t id);

    static std::optional<Vector2> NodeScreenPosition(int x, int y);
    static const char* BusyReason();
    static bool IsIdle() { return BusyReason() == nullptr; }
    static void Settle();

    static void CountWorkStep() { _workSteps.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t WorkSteps() { return _workSteps.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> _workSteps{0};
};

} // namespace engine
