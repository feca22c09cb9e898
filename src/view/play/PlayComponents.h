#pragma once

// The play pieces of a puzzle object, and the one call that opens a level on it the way the
// player opens one.
//
//   PlayComponents::AddTo(puzzle)  adds to a puzzle object built by
//                       View::Templates::BuildPuzzleObject the controller (PuzzleState), the board
//                       input with its action queue (BoardInput, BoardAction), the view updater
//                       (PuzzleView), the child "CursorSwipe" (the tutorial hand: a sprite with
//                       CursorSwipe), the child "PuzzleInfo" (the caption: a canvas with its
//                       text), a SwipeView with its particle template, a HintController (the
//                       next swipe on request), and a PlayComponents,
//                       which links the board to the level store unless `saveMoves` is false
//                       (a level list saves the played board's snapshots itself, and its
//                       neighbours' not at all). Returns that PlayComponents.
//   The scene adds one CursorView of its own (the mouse pointer is the scene's, not a board's).
//   Open(level)         enters `level` (from 0) in play mode: the board is enabled, built from the
//                       saved progress, its hint shown, and the level's snapshot saved, so the
//                       level opened becomes the player's current level. From then on every
//                       move's snapshot is saved through the scene's LevelStoreHost.
//
// AddTo opens a creation batch of its own, so the components find one another at creation
// whether or not the scene is being built in a batch.

#include <cstdint>

#include "core/records/Level.h"
#include "engine/scene/Component.h"

namespace engine
{
class GameObject;
}

namespace View::Game
{

class PuzzleState;

class PlayComponents : public engine::Component
{
public:
    static PlayComponents& AddTo(engine::GameObject& puzzle, bool saveMoves = true);

    void Open(int level);

    PuzzleState* State() const { return _puzzleState; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelStateChanged(const Core::Game::Level& level, bool win);

    PuzzleState* _puzzleState = nullptr;
    bool _saveMoves = true;
    std::uint64_t _stateToken = 0;
};

} // namespace View::Game
