/*
 * Makes arc views travel with a turning node by hanging them under that node's body first and
 * starting the node's own animation afterwards. The arcs around a node come from the controller's
 * arc map, while the node at an arc's far end is found through the model and matched to a player
 * node view. MoveRotate chains a push: the arc travels, and its arrival starts the same Rotate
 * that a pull uses. Node animations are handed a completion that leads to OnViewUpdated, wrapped
 * by ForThisBoard against a change of board.
 */
#include "view/play/PuzzleView.h"

#include "core/data/DirectionExtensions.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "infra/tools/MyTools.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/play/CursorSwipe.h"
#include "view/play/PuzzleInfo.h"
#include "view/play/PuzzleState.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;

// Rotate, the node Shake and ConnectArcs use _puzzleState without a null test, so the controller
// must sit on this same object. The other three may be absent.
void PuzzleView::Awake()
{
    _puzzleScale = GetComponent<PuzzleScale>();
    _puzzleState = GetComponent<PuzzleState>();
    _puzzleInfo = GetComponentInChildren<PuzzleInfo>(true);
    _cursorSwipe = GetComponentInChildren<CursorSwipe>(true);
}

// The generation is read now, when the animation starts, and compared when it ends: a completion
// made on board 3 does nothing once the controller has reached 4. The handle is tested before
// `then` runs, which is what lets callers capture a bare `this`.
std::function<void()> PuzzleView::ForThisBoard(std::function<void()> then)
{
    const std::uint64_t generation = _puzzleState != nullptr ? _puzzleState->Generation() : 0;
    engine::Handle<PuzzleView> self(this);
    return [self, generation, then = std::move(then)]
    {
        PuzzleView* view = self.Get();
        if (view == nullptr || view->_puzzleState == nullptr ||
            view->_puzzleState->Generation() != generation)
            return;
        if (then) then();
    };
}

// The board is scaled before OnViewUpdated places the hand. That call also raises ViewUpdated, so
// listeners hear it once for the build, before any move.
void PuzzleView::Init(Core::Data::Point startNode, Core::Data::Point boardSize)
{
    if (_puzzleScale != nullptr) _puzzleScale->Init(startNode, boardSize);
    if (_puzzleInfo != nullptr) _puzzleInfo->Init();
    OnViewUpdated();
}

void PuzzleView::OnViewUpdated()
{
    if (_cursorSwipe != nullptr)
    {
        // The hand teaches the board in play only: a board built for the list shows none.
        if (_puzzleState != nullptr && _puzzleState->IsTutorial() && _puzzleState->BoardEnabled())
        {
            // Grid coordinates become local units through Scaling: with a scaling of 2, point (3,
            // 1) puts the hand at (6, 2, 0).
            const Core::Data::PointDir move = _puzzleState->TutorialMove();
            const float scaling = Control::GameDef::Get().Scaling;
            _cursorSwipe->Show({static_cast<float>(move.Point.x) * scaling,
                                static_cast<float>(move.Point.y) * scaling, 0.0f},
                               move.Direction);
        }
        else
            _cursorSwipe->Hide(nullptr);
    }
    // Raised last, after the hand is settled, and also when there is no hand at all, because the
    // action queue waits for it.
    MyTools::Notify(ViewUpdated);
}

void PuzzleView::Rotate(Items::NodeView& nodeView, Items::ArcView* arcView, Direction dir, bool pull)
{
    // The other overload covers just the arcs the map lists at this node's position and leaves out
    // the kept one, so the arc in play is hung here.
    if (arcView != nullptr && nodeView.Body() != nullptr)
        arcView->GetTransform().SetParent(nodeView.Body(), true);
    // A pull stands the arc up in the node, held; the roll at the end of a push lays it down.
    if (arcView != nullptr) arcView->ShowHeld(pull);
    Rotate(nodeView, dir, pull);
}

void PuzzleView::Rotate(Items::NodeView& nodeView, Direction dir, bool pull)
{
    engine::Transform* body = nodeView.Body();
    // The kept arc does not turn with the node. A pull to the right keeps the arc on the right; a
    // push to the right keeps the one on the left, behind the move.
    const Direction keep = pull ? dir : DirectionExtensions::Opposite(dir);
    // A copy: re-hanging views does not change the map, but the list must not move under us.
    const auto arcs = _puzzleState->ArcMap().GetArcs(nodeView.Position());
    Items::ArcView* kept = nullptr;
    Items::ArcView* pushed = nullptr;
    for (const auto& [arcDir, arcView] : arcs)
    {
        if (arcView == nullptr) continue;
        if (arcDir == keep)
            kept = arcView;
        else if (body != nullptr)
            arcView->GetTransform().SetParent(body, true);
        // On a pull this is the kept arc again, since `keep` equals `dir`; on a push the two are
        // different arcs.
        if (arcDir == dir) pushed = arcView;
    }
    const auto playerNodes = _puzzleState->PlayerNodes();
    // Gives the view at the arc's other end, or null when there is no arc or that node is not
    // among the player's nodes.
    const auto farEnd = [&](Items::ArcView* arcView) -> Items::NodeView*
    {
        const Core::Items::Arc* arc = arcView != nullptr ? arcView->Arc() : nullptr;
        if (arc == nullptr) return nullptr;
        const Core::Items::Node* other =
            arc->ParentNode() == nodeView.Node() ? arc->ConnectedNode() : arc->ParentNode();
        for (Items::NodeView* v : playerNodes)
            if (v->Node() == other) return v;
        return nullptr;
    };
    // The neighbour takes over the kept arc and nods with it. One that is already tweening is left
    // alone, and the arc then stays under its present parent.
    if (Items::NodeView* neighbour = farEnd(kept))
        if (!Tweens().IsTweening(neighbour->GetGameObject()) && neighbour->Body() != nullptr)
        {
            kept->GetTransform().SetParent(neighbour->Body(), true);
            neighbour->SlightRotate(DirectionExtensions::Opposite(dir), kept->Arc()->Length());
        }
    if (!pull)
        if (Items::NodeView* far = farEnd(pushed)) far->PushDown();
    // Started after the re-hanging, so the arcs are under the body when it begins to turn.
    nodeView.Rotate(dir, ForThisBoard([this] { OnViewUpdated(); }));
}

// A refused turn moves no neighbour, so the arcs all hang under this node, with none kept back. It
// still ends in OnViewUpdated, so whatever waits for ViewUpdated goes on.
void PuzzleView::Shake(Items::NodeView& nodeView, Direction dir)
{
    if (engine::Transform* body = nodeView.Body())
        for (const auto& [arcDir, arcView] : _puzzleState->ArcMap().GetArcs(nodeView.Position()))
            if (arcView != nullptr) arcView->GetTransform().SetParent(body, true);
    nodeView.Shake(dir, ForThisBoard([this] { OnViewUpdated(); }));
}

// Nudges the whole board out for 0.1 s and back for 0.1 s. It does not raise ViewUpdated, so it
// must not be used as a step that the action queue waits for.
void PuzzleView::Shake(Direction dir)
{
    engine::GameObject& self = GetGameObject();
    Tweens().Cancel(self);
    const engine::Vector3 p = GetTransform().LocalPosition();
    engine::GameObject* target = &self;
    Tweens()
        .MoveLocal(self, p + DirectionExtensions::Vector(dir) * 0.025f, 0.1f)
        .SetEase(engine::EaseKind::InSine)
        .SetOnComplete(
            [p, handle = engine::Handle<engine::GameObject>(target)]
            {
                if (engine::GameObject* obj = handle.Get())
                    engine::Engine::Current()
                        .Tweens()
                        .MoveLocal(*obj, p, 0.1f)
                        .SetEase(engine::EaseKind::OutSine);
            });
}

void PuzzleView::MoveRotate(const std::vector<Items::NodeView*>& nodeViews, Items::ArcView* arcView,
                            Direction dir, std::function<void()> onComplete)
{
    // With no arc or an empty path nothing starts: onComplete is not called and ViewUpdated is not
    // raised.
    if (arcView == nullptr || nodeViews.empty()) return;
    engine::Handle<Items::ArcView> arc(arcView);
    engine::Handle<Items::NodeView> last(nodeViews.back());
    // On a path A, B, C the arc travels to C and C then rolls. onComplete runs as that roll
    // starts, not when it ends; the end is announced by ViewUpdated.
    arcView->MoveTo(nodeViews, ForThisBoard(
                                   [this, arc, last, dir, onComplete]
                                   {
                                       Items::ArcView* a = arc.Get();
                                       Items::NodeView* n = last.Get();
                                       if (a == nullptr || n == nullptr) return;
                                       a->PushSound();
                                       Rotate(*n, a, dir, false);
                                       if (onComplete) onComplete();
                                   }));
}

void PuzzleView::Highlight(const std::vector<Items::NodeView*>& nodes, bool enable)
{
    for (Items::NodeView* v : nodes)
        v->Highlight(enable);
}

void PuzzleView::Highlight(const std::vector<Items::ArcView*>& arcs, bool enable)
{
    for (Items::ArcView* v : arcs)
        v->Highlight(enable);
}

// Null is accepted here, as for a board with no pulled arc. The list forms do not test their
// entries, which must not be null.
void PuzzleView::Highlight(Items::ArcView* arcView, bool enable)
{
    if (arcView != nullptr) arcView->Highlight(enable);
}

void PuzzleView::Highlight(const std::vector<Items::FieldView*>& fields, bool enable)
{
    for (Items::FieldView* v : fields)
        v->Highlight(enable);
}

// Hangs the arcs connected to the node under its body and returns the last one found in the order
// of Connections(), or null if there is none.
Items::ArcView* PuzzleView::ConnectArcs(Items::NodeView& nodeView)
{
    Items::ArcView* last = nullptr;
    if (nodeView.Node() == nullptr) return nullptr;
    for (Core::Items::Field* field : nodeView.Node()->Connections())
    {
        const Core::Items::Arc* arc = field->Arc();
        if (arc == nullptr) continue;
        Items::ArcView* arcView = nullptr;
        // A missing arc view is skipped.
        if (!_puzzleState->ArcMap().TryGetArc(arc->Position(), arc->Direction(), arcView) ||
            arcView == nullptr)
            continue;
        if (nodeView.Body() != nullptr) arcView->GetTransform().SetParent(nodeView.Body(), true);
        last = arcView;
    }
    return last;
}

} // namespace View::Game
