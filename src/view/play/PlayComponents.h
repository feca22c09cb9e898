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
//                       next swipe on request), and a PlayComponents, the one piece that asks
//                       the level store to save: every move's record when `saveMoves` is set
//                       (a level list switches it on for the board in play only), and the
//                       board's record on request (SaveLevel). Returns that PlayComponents.
//   The scene adds one CursorView of its own (the mouse pointer is the scene's, not a board's).
//   Open(level)         enters `level` (from 0) in play mode: the board is enabled, built from the
//                       saved progress, its hint shown, and the level's snapshot saved, so the
//                       level opened becomes the player's current level. From then on every
//                       move's snapshot is saved through the scene's LevelStoreHost.
//   SetSaveMoves(on)    whether every move's record is saved.
//   SaveLevel()         saves the board's record now (a level entered, restarted or started
//                       after a win becomes the player's current one).
//
// AddTo opens a creation batch of its own, so the components find one another at creation
// whether or not the scene is being built in a batch.

#include <cstdint>

#include "core/records/Level.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine
{
class GameObject;
}

namespace View::Game
{

class LevelStoreHost;
class PuzzleState;

class PlayComponents : public engine::Component
{
public:
    static PlayComponents& AddTo(engine::GameObject& puzzle, bool saveMoves = true);

    void Open(int level);

    void SetSaveMoves(bool saveMoves) { _saveMoves = saveMoves; }
    void SaveLevel();

    PuzzleState* State() const { return _puzzleState; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelStateChanged(const Core::Game::Level& level, bool win);
    // The scene's level store, found on first use; null when the scene has none.
    LevelStoreHost* Store();

    PuzzleState* _puzzleState = nullptr;
    engine::Handle<LevelStoreHost> _store;
    bool _saveMoves = true;
    std::uint64_t _stateToken = 0;
};

} // namespace View::Game
