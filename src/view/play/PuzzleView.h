#pragma once

// Turns the controller's moves into motion of the item views: which arc views turn with a node,
// which neighbour nods, which node animation ends the move; announces the end of every move
// animation through ViewUpdated (which paces the action queue); shows or hides the tutorial
// hint, nudges the whole board, and switches the highlight of sets of items.
//
// Completions are tied to the board they were started on: one that arrives after the board was
// sent away (a restart in the middle of a move) is dropped.

#include <functional>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "engine/Event.h"
#include "engine/scene/Component.h"

namespace View::Items
{
class ArcView;
class FieldView;
class NodeView;
} // namespace View::Items

namespace View::Game
{

class CursorSwipe;
class PuzzleInfo;
class PuzzleScale;
class PuzzleState;

class PuzzleView : public engine::Component
{
public:
    engine::Event<> ViewUpdated;

    void Init(Core::Data::Point startNode, Core::Data::Point boardSize);
    void OnViewUpdated();

    void Rotate(Items::NodeView& nodeView, Items::ArcView* arcView, Core::Data::Direction dir, bool pull);
    void Rotate(Items::NodeView& nodeView, Core::Data::Direction dir, bool pull);
    void Shake(Items::NodeView& nodeView, Core::Data::Direction dir);
    void Shake(Core::Data::Direction dir);
    void MoveRotate(const std::vector<Items::NodeView*>& nodeViews, Items::ArcView* arcView,
                    Core::Data::Direction dir, std::function<void()> onComplete);

    void Highlight(const std::vector<Items::NodeView*>& nodes, bool enable);
    void Highlight(const std::vector<Items::ArcView*>& arcs, bool enable);
    void Highlight(Items::ArcView* arcView, bool enable);
    void Highlight(const std::vector<Items::FieldView*>& fields, bool enable);

    Items::ArcView* ConnectArcs(Items::NodeView& nodeView);

protected:
    void Awake() override;

private:
    // A completion that runs only while the board it was made for is still shown.
    std::function<void()> ForThisBoard(std::function<void()> then);

    PuzzleScale* _puzzleScale = nullptr;
    PuzzleState* _puzzleState = nullptr;
    PuzzleInfo* _puzzleInfo = nullptr;
    CursorSwipe* _cursorSwipe = nullptr;
};

} // namespace View::Game
