/*
 * Turns gestures on the screen into plays on a board, and grid points back into screen positions.
 * Start registers the two recognisers and the probes; a gesture then passes through a ray cast,
 * the board's local space and a rounded grid point to the node map, and the node found goes to the
 * action component. The way back proposes screen points and keeps one only if that same ray cast
 * returns the node. Both directions share the node map given to Init, and until it is set they
 * find nothing.
 */
#include "view/play/BoardInput.h"

#include <cmath>

#include "core/data/DirectionExtensions.h"
#include "engine/input/PlayProbe.h"
#include "engine/input/ScriptProbe.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/play/BoardAction.h"
#include "view/play/PuzzleState.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

float BoardInput::MinSwipeDistanceCm() const
{
    // Without a tuning object the minimum falls back to 0.5 cm.
    const auto* def = Control::GameDef::TryGet();
    return def != nullptr ? def->MinSwipeDistanceCm : 0.5f;
}

void BoardInput::Awake()
{
    // A component that is absent stays null here and is checked at use: without the action
    // component gestures are dropped, without the scale no node is found.
    _boardAction = GetComponent<BoardAction>();
    _puzzleScale = GetComponent<PuzzleScale>();
    _puzzleState = GetComponent<PuzzleState>();
}

void BoardInput::Start()
{
    _swipeRecognizer = std::make_shared<engine::SwipeRecognizer>();
    _swipeRecognizer->MinimumDistanceCm = MinSwipeDistanceCm();
    _swipeRecognizer->MinimumTouches = 1;
    _swipeRecognizer->MaximumTouches = 10;
    _swipeRecognizer->TimeLimit = 1.0;
    // The callbacks hold a bare `this`, so OnDestroy has to unregister both recognisers before the
    // component goes.
    _swipeRecognizer->Swiped = [this](const engine::SwipeGesture& swipe) { OnSwipe(swipe); };
    _tapRecognizer = std::make_shared<engine::TapRecognizer>();
    _tapRecognizer->Tapped = [this](const engine::TapGesture& tap) { OnTap(tap); };
    auto& gestures = engine::Application::Current().Gestures();
    gestures.Register(_swipeRecognizer);
    gestures.Register(_tapRecognizer);
    _locator = engine::ScriptProbe::AddNodeLocator(
        [this](int x, int y) -> std::optional<engine::Vector2>
        {
            if (!IsActiveAndEnabled()) return std::nullopt;
            return NodeScreenPosition(Core::Data::Point{x, y});
        });
    // The board in play is the one whose input is on (the list turns the others' off) and that
    // has its nodes built.
    _boardReporter = engine::PlayProbe::AddBoardReporter(
        [this]() -> std::optional<engine::PlayBoard>
        {
            if (!IsActiveAndEnabled() || _nodeMap == nullptr || _nodeMap->Empty() ||
                _puzzleState == nullptr || !_puzzleState->HasPuzzle())
                return std::nullopt;
            engine::PlayBoard board;
            board.Level = _puzzleState->CurrentLevel;
            board.Nodes.reserve(_nodeMap->Count());
            for (const auto& entry : *_nodeMap)
                board.Nodes.push_back(entry.first);
            return board;
        });
}

void BoardInput::OnDestroy()
{
    engine::ScriptProbe::Remove(_locator);
    engine::PlayProbe::Remove(_boardReporter);
    // The recognisers are still null if Start never ran, and there may be no current application
    // by now.
    if (_swipeRecognizer && _tapRecognizer)
        if (auto* app = engine::Application::TryCurrent())
        {
            app->Gestures().Unregister(_swipeRecognizer.get());
            app->Gestures().Unregister(_tapRecognizer.get());
        }
}

void BoardInput::Init(const PuzzleSpawner::NodeViewMap* nodeMap)
{
    // Only the pointer is kept: the map has to outlive its use here, and nodes added or removed
    // later are seen at the next lookup.
    _nodeMap = nodeMap;
}

void BoardInput::OnSwipe(const engine::SwipeGesture& swipe)
{
    if (!IsActiveAndEnabled() || _boardAction == nullptr) return;
    const Core::Data::Direction dir = Core::Data::DirectionExtensions::ToDirection(swipe.Direction);
    Items::NodeView* nodeView = GetNearestNode(swipe.StartPoint);
    // The end point counts only when the start point hits no node, so a swipe that begins beside a
    // node and ends on it still plays that node, in the swipe's own direction.
    if (nodeView == nullptr) nodeView = GetNearestNode(swipe.EndPoint);
    if (dir != Core::Data::Direction::None && nodeView != nullptr) _boardAction->Play(*nodeView, dir);
}

void BoardInput::OnTap(const engine::TapGesture& tap)
{
    if (!IsActiveAndEnabled() || _boardAction == nullptr) return;
    if (Items::NodeView* nodeView = GetNearestNode(tap.Position)) _boardAction->Play(*nodeView);
}

Items::NodeView* BoardInput::GetNearestNode(engine::Vector2 screenPoint) const
{
    if (_nodeMap == nullptr || _puzzleScale == nullptr) return nullptr;
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return nullptr;
    const auto hit = engine::Physics::Raycast(
        GetScene(), camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f}), 100.0f);
    if (!hit) return nullptr;
    const engine::Transform& t = GetTransform();
    // Undoes position, rotation and scale, in that order. With the board at (2, 0, 0), unrotated
    // and scaled by 2, a hit at (6, 2, 0) becomes (2, 1, 0), which is grid point (2, 1).
    engine::Vector3 local =
        glm::inverse(t.Rotation()) * (hit->Point - t.Position()) / _puzzleScale->Scaling();
    // The board's tilt shifts the hit point (the collider is shifted by as much): undo it.
    const engine::Vector3 e = glm::radians(t.EulerAngles());
    // A tilt of 10 degrees about y takes about 0.087 off x (half of sin 10); the same tilt about x
    // adds as much to y. NodeScreenPosition adds the same shift, so the two formulas have to
    // change together.
    local -= engine::Vector3(std::sin(e.y), -std::sin(e.x), 0.0f) / 2.0f;
    const Core::Data::Point p = Core::Data::Point::Round(engine::Vector2{local.x, local.y});
    // Despite the method's name there is no search for a neighbour: a rounded point without a node
    // gives null.
    const auto* found = _nodeMap->Find(p);
    return found != nullptr ? *found : nullptr;
}

std::optional<engine::Vector2> BoardInput::NodeScreenPosition(Core::Data::Point pos) const
{
    if (_nodeMap == nullptr) return std::nullopt;
    const auto* found = _nodeMap->Find(pos);
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (found == nullptr || *found == nullptr || camera == nullptr) return std::nullopt;
    // Aim where the ray cast, with its tilt correction, finds the node again: the grid point
    // shifted by the tilt on the board's plane; else the node's own position.
    const engine::Transform& t = GetTransform();
    const engine::Vector3 e = glm::radians(t.EulerAngles());
    // The 1.0 only keeps the sum below defined: without a scale component GetNearestNode returns
    // null and the result is empty.
    const float scaling = _puzzleScale != nullptr ? _puzzleScale->Scaling() : 1.0f;
    const engine::Vector3 local =
        engine::Vector3(static_cast<float>(pos.x), static_cast<float>(pos.y), 0.0f) +
        engine::Vector3(std::sin(e.y), -std::sin(e.x), 0.0f) / 2.0f;
    const engine::Vector3 candidates[] = {t.Position() + t.Rotation() * (local * scaling),
                                          (*found)->GetTransform().Position()};
    for (const engine::Vector3& world : candidates)
    {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        // A candidate that misses the board or lands on another node is passed over, so a position
        // given out is one where a swipe would start on this node.
        if (GetNearestNode({screen.x, screen.y}) == *found) return engine::Vector2{screen.x, screen.y};
    }
    // The node exists but neither point leads back to it, so callers have to expect an empty
    // result here too.
    return std::nullopt;
}

} // namespace View::Game
