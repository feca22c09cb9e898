/*
 * Pulls right away when nothing is held; otherwise the swiped node must exist and be in the
 * player's state before the push is tried.
 */
#include "GameSwipe.h"

#include "core/game/GameBoard.h"

namespace Tools
{

bool GameSwipe::Play(Core::Game::Puzzle& puzzle, const Core::Data::PointDir& swipe)
{
    if (!puzzle.IsPulled()) return puzzle.PullArc(swipe.Point, swipe.Direction);
    const auto* node = puzzle.Board().NodeAt(swipe.Point);
    return node != nullptr && puzzle.PlayerState().HasNodeAt(node) &&
           puzzle.PushArc(swipe.Point, swipe.Direction);
}

} // namespace Tools
