#pragma once
// Builds the board of a level on its puzzle object and sends it away again.
//
//   SpawnBoard(level, animationSpeed, delayScale, restart) -> Puzzle
//       builds the level's board (from the shipped record when `restart`), makes one view per
//       node ("Node i", children of the puzzle object), field ("Field i", under the node at the
//       field's position) and arc ("Arc i", likewise), fills NodeMap, FieldMap and ArcMap (field
//       and arc views at both of their ends), lays the lattice behind them and starts the
//       wave-in: GameStart after delayScale x 1.1 s, the lattice, then every node in NodeMap
//       order. FinishedSpawn turns true when the last node's wave-in ends.
//       A level that does not build logs "The game board for level N is in an invalid format"
//       and spawns nothing: the puzzle returned then plays an empty board (no start node, every
//       move refused), so callers skip what needs a start node. A board of one node spawns,
//       frames and waves in like any other.
//   DestroyBoard(playSound)
//       the lattice and every node wave out (NodeLeave per node when `playSound`), highlighted
//       fields fade, the views are destroyed 3 s later (the lattice after 1.5 s), the maps are
//       emptied and the board dropped; GameEnd when `playSound`. Nothing without a board.
//       While the scene closes the views go with it: the maps are emptied and nothing animates.
//
// The puzzle returned owns the board; the views keep pointers to its nodes, fields and arcs, so
// the caller keeps the puzzle until DestroyBoard has sent those views away (they do not read
// the model while they leave).

#include <memory>

#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "engine/scene/Component.h"
#include "view/board/ArcViewMap.h"
#include "view/board/FieldViewMap.h"

namespace Core::Game
{
class GameBoard;
class Puzzle;
} // namespace Core::Game

namespace View::Control
{
class GameBoardAudio;
}

namespace View::Items
{
class NodeView;
}

namespace View::Game
{

class ItemPool;
class LatticeView;
class PuzzleScale;

class PuzzleSpawner : public engine::Component
{
public:
    using NodeViewMap = Core::Data::OrderedMap<Core::Data::Point, Items::NodeView*>;

    PuzzleSpawner();
    ~PuzzleSpawner() override;

    std::unique_ptr<Core::Game::Puzzle> SpawnBoard(int level, float animationSpeed, float delayScale,
                                                   bool restart);
    void DestroyBoard(bool playSound);

    const NodeViewMap& NodeMap() const { return _nodeMap; }
    const Data::FieldViewMap& FieldMap() const { return _fieldMap; }
    const Data::ArcViewMap& ArcMap() const { return _arcMap; }
    // The node view at `pos`, or nullptr.
    Items::NodeView* NodeAt(Core::Data::Point pos) const;

    bool FinishedSpawn = false;
    bool levelCompleted = false;

    // The number of levels of the current pack.
    int LevelCount() const;
    // A board is spawned (from SpawnBoard to DestroyBoard), and its size.
    bool HasBoard() const { return _hasBoard; }
    Core::Data::Point BoardSize() const { return _boardSize; }
    LatticeView* Lattice() const { return _lattice; }

protected:
    void Awake() override;

private:
    void CreateViews(const Core::Game::GameBoard& board);
    void StartAnimations(float animationSpeed, float delayScale);
    void ForgetBoard();

    bool _hasBoard = false;
    Core::Data::Point _boardSize;
    LatticeView* _lattice = nullptr;
    PuzzleScale* _puzzleScale = nullptr;
    ItemPool* _itemPool = nullptr;
    View::Control::GameBoardAudio* _gameAudio = nullptr;
    NodeViewMap _nodeMap;
    Data::FieldViewMap _fieldMap;
    Data::ArcViewMap _arcMap;
};

} // namespace View::Game
