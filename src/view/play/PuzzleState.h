#pragma once

// The controller of one board: it has the spawner build and show the board of a level, owns the
// Puzzle of that board, turns a swipe on a node into a pull or a push of the model (through the
// board model's one swipe rule), keeps its own field and arc view maps in step with the model,
// counts the time played, and publishes a snapshot of the level after every successful move
// (LevelStateChanged) so that it can be saved. It also remembers how to start its board later.
//
//   Init(level, speed, delayScale, restart)  sends the board shown away and builds `level`
//   Save / InitSaved                         the deferred start
//   DestroyBoard(playSound)                  sends the board away
//   Play(nodeView, dir) -> SwipeMove         the move a swipe on the node asks for
//   LevelState()                             the board as a level record (from the puzzle)
//
// Boards that were sent away keep their model alive until their views have gone (they leave for
// a few seconds after DestroyBoard), and every board gets a new Generation(): animation
// completions of an older board compare it and are dropped, so a restart in the middle of a move
// never lets a completion touch the new board.
//
// TimeElapsed takes the level record's stored time at Init (a restart of the level shown keeps
// the counter as it stands) and then grows by each frame's time while the board is started. A
// restart lays the level out as shipped but keeps its best score and win count (Levels).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/game/SwipeRule.h"
#include "core/records/Level.h"
#include "engine/Event.h"
#include "engine/scene/Component.h"
#include "view/board/ArcViewMap.h"
#include "view/board/FieldViewMap.h"
#include "view/board/PuzzleSpawner.h"

namespace Core::Game
{
class Puzzle;
}
namespace Core::Data
{
class PlayerState;
}
namespace View::Control
{
class GameBoardAudio;
}
namespace View::Items
{
class ArcView;
class FieldView;
class NodeView;
} // namespace View::Items

namespace View::Game
{

class BoardAction;
class BoardInput;
class PuzzleView;

class PuzzleState : public engine::Component
{
public:
    struct SaveState
    {
        bool Started = false;
        int Level = 0;
        float AnimationSpeed = 1.0f;
        float DelayScale = 1.0f;
    };

    // How long a board's model outlives DestroyBoard: its views leave within 3 seconds.
    static constexpr double RetiredBoardLifetime = 4.0;

    PuzzleState();
    ~PuzzleState() override;

    Items::ArcView* PulledArcView = nullptr;
    double TimeElapsed = 0.0;
    int CurrentLevel = 0;
    std::vector<Items::NodeView*> PushNodePath;
    engine::Event<const Core::Game::Level&, bool> LevelStateChanged;

    // Board lifecycle.
    void Init(int level, float animationSpeed, float delayScale, bool restart);
    void Save(int level, float animationSpeed, float delayScale);
    void InitSaved();
    void DestroyBoard(bool playSound);
    bool BoardEnabled() const { return _boardEnabled; }
    void SetBoardEnabled(bool enabled);
    void NextLevel(float delay);
    void PrevLevel(float delay);
    void RestartLevel(float delay);

    // Moves. Play returns what the swipe rule made of the swipe (accepted or why not).
    Core::Game::SwipeMove Play(Items::NodeView& nodeView, Core::Data::Direction dir);
    bool PullArc(Items::ArcView& arcView, Core::Data::Direction dir);
    bool PushArc(Items::NodeView& nodeView, Items::FieldView& fieldView);

    // Read-only state of the board shown (defaults before the first Init).
    bool HasPuzzle() const { return _puzzle != nullptr; }
    const Core::Game::Puzzle* GetPuzzle() const { return _puzzle.get(); }
    bool IsPulled() const;
    Core::Data::Point PullPosition() const;
    std::int64_t NumMoves() const;
    std::int64_t MovesBestScore() const;
    const Core::Game::Level* Metadata() const;
    bool Win() const;
    const SaveState& GetSaveState() const { return _saveState; }
    // True while Init runs (its own view update must not end the level).
    bool Initializing() const { return _initializing; }
    // Counts boards built by this controller; completions of an older board are stale.
    std::uint64_t Generation() const { return _generation; }

    // Tutorial.
    const std::vector<Core::Data::PointDir>* Tutorial() const;
    int TutorialNum() const;
    bool IsTutorial() const;
    Core::Data::PointDir TutorialMove() const;

    // View sets of the current player state.
    std::vector<Items::NodeView*> PlayerNodes() const;
    std::vector<Items::NodeView*> NonPlayerNodes() const;
    std::vector<Items::ArcView*> PlayerArcs() const;
    std::vector<Items::ArcView*> NonPlayerArcs() const;
    std::vector<Items::FieldView*> PushFields() const;
    std::vector<Items::FieldView*> NonPushFields() const;

    // The board in play as a level record, made from the puzzle (Core::Game::PlayRecord) with
    // this board's level number and time.
    Core::Game::Level LevelState() const;

    Data::ArcViewMap& ArcMap() { return _arcMap; }
    const Data::FieldViewMap& FieldMap() const { return _fieldMap; }
    const PuzzleSpawner::NodeViewMap* NodeMap() const { return _nodeMap; }
    Items::NodeView* NodeViewAt(Core::Data::Point pos) const;
    PuzzleSpawner* Spawner() const { return _puzzleSpawner; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Retire();

    struct Retired
    {
        std::unique_ptr<Core::Game::Puzzle> Puzzle;
        double FreeAt;
    };

    Data::FieldViewMap _fieldMap;
    Data::ArcViewMap _arcMap;
    const PuzzleSpawner::NodeViewMap* _nodeMap = nullptr;
    PuzzleSpawner* _puzzleSpawner = nullptr;
    PuzzleView* _puzzleView = nullptr;
    BoardInput* _boardInput = nullptr;
    BoardAction* _boardAction = nullptr;
    Control::GameBoardAudio* _gameAudio = nullptr;
    std::unique_ptr<Core::Game::Puzzle> _puzzle;
    const Core::Data::PlayerState* _playerState = nullptr;
    Items::NodeView* _lastNodePulled = nullptr;
    bool _boardEnabled = false;
    SaveState _saveState;
    std::vector<Retired> _retired;
    std::uint64_t _generation = 0;
    bool _initializing = false;
};

} // namespace View::Game
