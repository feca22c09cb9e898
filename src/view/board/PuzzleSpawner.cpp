/*
 * Turns a level number into a playable puzzle with pooled views, and later sends those views off.
 * SpawnBoard builds the model, CreateViews makes the nodes first because fields and arcs look up
 * their parents in the node map, and StartAnimations then waves the nodes in. DestroyBoard
 * animates the views out, returns them to the pool after a delay and empties the maps. SpawnBoard
 * does not clear the maps itself, so a board already shown has to go through DestroyBoard before
 * the next one is spawned.
 */
#include "view/board/PuzzleSpawner.h"

#include <string>

#include "core/data/DirectionExtensions.h"
#include "core/data/Island.h"
#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/store/Levels.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "view/audio/GameClip.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/GameBoardAudio.h"
#include "view/board/ItemPool.h"
#include "view/board/LatticeView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

using Core::Data::DirectionExtensions;

namespace
{
// Seconds a departing view stays in the scene before its release, which leaves time for the
// wave-out started in the same call.
constexpr float ReleaseDelay = 3.0f;
} // namespace

PuzzleSpawner::PuzzleSpawner() = default;
PuzzleSpawner::~PuzzleSpawner() = default;

void PuzzleSpawner::Awake()
{
    // These may be null, and the code below tests each before use. Only a missing pool stops the
    // views from being made; the others just drop their own part.
    _lattice = GetComponentInChildren<LatticeView>(true);
    _puzzleScale = GetComponent<PuzzleScale>();
    _itemPool = GetComponent<ItemPool>();
    _gameAudio = GetComponent<Control::GameBoardAudio>();
}

int PuzzleSpawner::LevelCount() const
{
    return Core::Game::Levels::LevelCount();
}

Items::NodeView* PuzzleSpawner::NodeAt(Core::Data::Point pos) const
{
    const auto* found = _nodeMap.Find(pos);
    return found ? *found : nullptr;
}

std::unique_ptr<Core::Game::Puzzle> PuzzleSpawner::SpawnBoard(int level, float animationSpeed,
                                                              float delayScale, bool restart)
{
    std::unique_ptr<Core::Game::GameBoard> board = Core::Game::Levels::BuildLevel(level, restart);
    // Reset before the failure test, so a level that does not build also leaves it false.
    FinishedSpawn = false;
    if (!board)
    {
        // The board held before belongs to the puzzle that played it, which the caller has
        // dropped by now: nothing to fall back on, so nothing is shown.
        engine::Log::Error("The game board for level " + std::to_string(level) + " is in an invalid format");
        _hasBoard = false;
        return std::make_unique<Core::Game::Puzzle>(nullptr);
    }
    // Set before CreateViews, which hands it to each node view so that the final node can show its
    // checkmark. One earlier win is enough.
    levelCompleted = board->Metadata().WinCount() > 0;
    _hasBoard = true;
    _boardSize = board->Size();
    CreateViews(*board);
    StartAnimations(animationSpeed, delayScale);
    // Ownership moves last, since CreateViews still reads the board. Moving the unique_ptr changes
    // the owner but not the address, so the model pointers held by the views stay valid.
    return std::make_unique<Core::Game::Puzzle>(std::move(board));
}

void PuzzleSpawner::CreateViews(const Core::Game::GameBoard& board)
{
    const Core::Data::Island* start = board.StartIsland();
    engine::Transform& puzzle = GetTransform();
    if (!_itemPool)
    {
        engine::Log::Error("The puzzle object " + GetGameObject().Name() + " has no item pool");
        return;
    }

    int i = 0;
    for (Core::Items::Node* node : board.Nodes())
    {
        Items::NodeView* view = _itemPool->GetNode(&puzzle);
        // A null view ends the whole build. Node views made so far stay in the map, so they still
        // wave in and are released later.
        if (!view) return;
        view->Init(*node, start && start->Contains(node), levelCompleted);
        view->GetGameObject().SetName("Node " + std::to_string(i++));
        _nodeMap.Set(node->Position(), view);
    }

    i = 0;
    for (Core::Items::Field* field : board.Fields())
    {
        Items::NodeView* parent = NodeAt(field->Position());
        Items::NodeView* connected = NodeAt(field->ConnectedPosition());
        // Only the parent is required; a missing far node is passed on as null. A skipped field
        // uses up no number, so the names stay consecutive.
        if (!parent) continue;
        Items::FieldView* view = _itemPool->GetField(&parent->GetTransform());
        if (!view) return;
        view->Init(*field, parent, connected);
        view->GetGameObject().SetName("Field " + std::to_string(i++));
        // One view gets two entries. A field from (1, 0) to (2, 0) is stored under its own
        // direction at (1, 0) and under the opposite one at (2, 0), so a lookup from either end
        // finds it.
        _fieldMap.Add(field->Position(), field->Direction(), view);
        _fieldMap.Add(field->ConnectedPosition(), DirectionExtensions::Opposite(field->Direction()), view);
    }

    i = 0;
    if (_puzzleScale) _puzzleScale->ArcEnds.clear();
    for (Core::Items::Arc* arc : board.Arcs())
    {
        // Recorded before the parent test, so an arc counts for the framing even when it gets no
        // view. An arc of length 2 adds two entries, one per end, both with length 2.
        if (_puzzleScale)
            for (const Core::Data::Point end : {arc->Position(), arc->ConnectedPosition()})
                _puzzleScale->ArcEnds.push_back({end, arc->Length()});
        Items::NodeView* parent = NodeAt(arc->Position());
        if (!parent) continue;
        Items::ArcView* view = _itemPool->GetArc(&parent->GetTransform());
        if (!view) return;
        view->Init(*arc, &parent->GetTransform(), start && start->Contains(arc->ParentNode()));
        view->GetGameObject().SetName("Arc " + std::to_string(i++));
        _arcMap.Add(arc->Position(), arc->Direction(), view);
        _arcMap.Add(arc->ConnectedPosition(), DirectionExtensions::Opposite(arc->Direction()), view);
    }
}

void PuzzleSpawner::StartAnimations(float animationSpeed, float delayScale)
{
    if (_gameAudio)
        _gameAudio->Play(Control::GameClip::GameStart, Control::GameDef::Get().MotionDelay(delayScale * 1.1f),
                         0.4f, 0.0f);
    if (_lattice)
    {
        const float scaling = _puzzleScale ? _puzzleScale->Scaling() : Control::GameDef::Get().Scaling;
        // In 64 bits: a size at the top of the 32-bit range still gives its (refused) count.
        _lattice->Init(static_cast<std::int64_t>(_boardSize.y) + 1,
                       static_cast<std::int64_t>(_boardSize.x) + 1, scaling, animationSpeed, delayScale);
    }

    const int n = static_cast<int>(_nodeMap.Count());
    // The callback can run after the spawner is gone, so it holds a handle and checks it instead
    // of capturing this.
    engine::Handle<PuzzleSpawner> self(this);
    int i = 0;
    for (const auto& [pos, view] : _nodeMap)
    {
        std::function<void()> done;
        // Only the last view in map order carries the callback: index 2 of three nodes, index 0 of
        // a single one. With no nodes the loop does not run and FinishedSpawn stays false.
        if (i == n - 1)
            done = [self]
            {
                if (PuzzleSpawner* spawner = self.Get()) spawner->FinishedSpawn = true;
            };
        view->WaveIn(i, n, std::move(done), animationSpeed, delayScale);
        ++i;
    }
}

void PuzzleSpawner::ForgetBoard()
{
    // Drops the pointers only; releasing the views is up to the caller and has to come first,
    // because the maps are needed to animate them.
    _nodeMap.Clear();
    _arcMap.Clear();
    _fieldMap.Clear();
    _hasBoard = false;
}

void PuzzleSpawner::DestroyBoard(bool playSound)
{
    // Makes a repeated call harmless, as ForgetBoard clears the flag.
    if (!_hasBoard) return;
    if (GetScene().Closing())
    {
        // The views go with the scene: no wave-out, no sound, and no tuning record to read.
        ForgetBoard();
        return;
    }
    if (_lattice) _lattice->DestroyGrid();

    const int n = static_cast<int>(_nodeMap.Count());
    int i = 0;
    for (const auto& [pos, view] : _nodeMap)
        view->WaveOut(i++, n, 1.0f, 1.0f, {}, playSound);
    for (Items::FieldView* field : _fieldMap.Fields())
        field->Highlight(false);

    // Field and arc views that hang under nodes go with their nodes.
    if (_itemPool)
        for (engine::Transform* child : GetTransform().Children())
        {
            // Only direct children are looked at, and a child with none of the three view types is
            // left in place.
            engine::GameObject& obj = child->GetGameObject();
            if (auto* node = obj.GetComponent<Items::NodeView>())
                _itemPool->Release(node, ReleaseDelay);
            else if (auto* arc = obj.GetComponent<Items::ArcView>())
                _itemPool->Release(arc, ReleaseDelay);
            else if (auto* field = obj.GetComponent<Items::FieldView>())
                _itemPool->Release(field, ReleaseDelay);
        }

    // Follows the loops that walk the maps. The views live on until their release, but lookups no
    // longer find them.
    ForgetBoard();

    if (playSound && _gameAudio) _gameAudio->Play(Control::GameClip::GameEnd, 0.0f, 0.5f, 0.0f);
}

} // namespace View::Game
