/*
 * Turns key presses into focus moves, swipes and button presses, and draws four bars around
 * whatever has the focus. The focus is either a button handle or a node position; the button wins
 * while it is set, and the node is remembered underneath. Update reads the keys in a fixed order,
 * then lets ShowFrame settle the focus and WriteFocus log it. BoardInPlay decides whether a board
 * may take keys at all, and EnsureFocus ties the node to one level and generation, so both come
 * before the node is used.
 */
#include "view/list/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/data/DirectionExtensions.h"
#include "engine/input/KeyCode.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/ButtonScript.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"
#include "view/play/BoardInput.h"
#include "view/play/PuzzleState.h"

namespace View::Control
{

using Core::Data::Direction;
using Core::Data::Point;
using engine::KeyCode;

namespace
{

constexpr const char* ButtonTag = "Button";
// The frame around the focus: bright, drawn flat, a little in front of what it frames.
const engine::Color FrameColor = engine::Color::FromBytes(255, 214, 90, 255);
const engine::Color ArmedColor = engine::Color::FromBytes(255, 128, 64, 255);
// Bar thickness, measured like the half sizes below in the target's local units, since the frame
// takes over the target's scale.
constexpr float FrameBar = 0.09f;
constexpr float NodeFrameHalf = 0.8f;
constexpr float ButtonFrameGrow = 1.2f;

struct ArrowKey
{
    KeyCode Key;
    Direction Dir;
};
constexpr ArrowKey Arrows[] = {
    {KeyCode::Up, Direction::Up},
    {KeyCode::Down, Direction::Down},
    {KeyCode::Left, Direction::Left},
    {KeyCode::Right, Direction::Right},
};

engine::MeshRenderer* FrameRenderer(engine::GameObject& bar)
{
    return bar.GetComponent<engine::MeshRenderer>();
}

} // namespace

// Scores the nodes lying towards `dir` and keeps the lowest score; on a tie the earlier entry in
// `nodes` stays, because the comparison is strict.
std::optional<Point> KeyboardPlay::NextNode(Point from, Direction dir, const std::vector<Point>& nodes)
{
    const engine::Vector3 v = Core::Data::DirectionExtensions::Vector(dir);
    const int dx = static_cast<int>(v.x);
    const int dy = static_cast<int>(v.y);
    std::optional<Point> best;
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::max();
    for (const Point& p : nodes)
    {
        // Widened before subtracting, so that coordinates far apart cannot overflow an int.
        const std::int64_t ox = static_cast<std::int64_t>(p.x) - from.x;
        const std::int64_t oy = static_cast<std::int64_t>(p.y) - from.y;
        const std::int64_t along = ox * dx + oy * dy;
        // Drops the nodes behind or level with the start, and the start itself, whose distance
        // along is 0.
        if (along <= 0) continue;
        const std::int64_t aside = std::llabs(dx != 0 ? oy : ox);
        // The same row or column first, then the nearest towards that side, straighter winning.
        const std::int64_t score = aside == 0 ? along : (1LL << 32) + along + 2 * aside;
        // Going right from (0, 0), (3, 0) scores 3 and beats (1, 1), which scores 2^32 + 3: the
        // large offset puts aligned nodes first, however far away. Without an aligned node, (2, 1)
        // at 2 + 2 beats (1, 2) at 1 + 4.
        if (score < bestScore)
        {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

std::optional<Point> KeyboardPlay::FocusedNode() const
{
    return _button ? std::nullopt : _node;
}

// Gives the board only when it can take a move now, else null. Arrow and EnsureFocus dereference
// the node map unchecked, so they rely on the null checks made here.
Game::PuzzleState* KeyboardPlay::BoardInPlay() const
{
    const ScrollView* list = GetComponent<ScrollView>();
    if (list == nullptr || list->ScrollEnabled() || list->IsFrozen()) return nullptr;
    Game::PuzzleState* board = list->LiveState(list->SelectedLevel());
    if (board == nullptr || !board->HasPuzzle() || !board->BoardEnabled() || board->NodeMap() == nullptr ||
        board->Spawner() == nullptr || !board->Spawner()->HasBoard())
        return nullptr;
    const auto* input = board->GetGameObject().GetComponent<Game::BoardInput>();
    if (input == nullptr || !input->IsActiveAndEnabled()) return nullptr;
    return board;
}

void KeyboardPlay::EnsureFocus(Game::PuzzleState& board)
{
    // A new board (another level, a restart) starts the focus again.
    if (_level != board.CurrentLevel || _generation != board.Generation()) _node.reset();
    // Stored only after the comparison above, which needs the old values to notice a new board.
    _level = board.CurrentLevel;
    _generation = board.Generation();
    // A focus whose node still has a view is kept; one whose view is gone falls through to a fresh
    // choice.
    if (_node && board.NodeViewAt(*_node) != nullptr) return;
    _node.reset();
    if (board.IsTutorial() && board.NodeViewAt(board.TutorialMove().Point) != nullptr)
        _node = board.TutorialMove().Point;
    else if (board.IsPulled() && board.NodeViewAt(board.PullPosition()) != nullptr)
        _node = board.PullPosition();
    else if (const std::vector<Items::NodeView*> island = board.PlayerNodes(); !island.empty())
        _node = island.front()->Position();
    else if (!board.NodeMap()->Empty())
        _node = board.NodeMap()->begin()->first;
}

// The key order matters within one frame: Tab comes before Enter, so Enter presses the button just
// reached, and Space before the arrows, so an arrow pressed with it already swipes.
void KeyboardPlay::Update()
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr) return;
    const engine::Input& input = app->GetInput();
    const bool shift = input.GetKey(KeyCode::Shift);

    bool acted = false;
    if (input.GetKeyDown(KeyCode::Tab))
    {
        Tab(shift);
        acted = true;
    }
    ScrollView* list = GetComponent<ScrollView>();
    const bool inList = list != nullptr && list->ScrollEnabled() && !list->IsFrozen();
    if (input.GetKeyDown(KeyCode::Enter))
    {
        // A focused button that takes no presses swallows Enter; the centre level opens only when
        // no button is held.
        if (ButtonScript* button = _button.Get(); button != nullptr && button->TakesPresses())
            button->Press();
        else if (inList && _button.Get() == nullptr)
            list->OpenCentreLevel();
        acted = true;
    }
    if (input.GetKeyDown(KeyCode::Space))
    {
        _armed = !_armed;
        acted = true;
    }
    if (input.GetKeyDown(engine::BackKey)) _armed = false;
    // The armed flag is read anew for each arrow: of two pressed in one frame, the first swipes
    // and disarms, and the second only moves the focus unless Shift is down.
    for (const ArrowKey& arrow : Arrows)
    {
        if (!input.GetKeyDown(arrow.Key)) continue;
        acted = true;
        if (inList && (arrow.Dir == Direction::Up || arrow.Dir == Direction::Down))
        {
            // In the list, up and down go to the next and the previous level.
            _button = nullptr;
            list->StepList(arrow.Dir == Direction::Up ? 1 : -1);
        }
        else if (Game::PuzzleState* board = BoardInPlay())
            Arrow(*board, arrow.Dir, shift || _armed);
    }
    // Stays set from the first known key on, so the frame is then refreshed on each update, keys
    // or not.
    if (acted) _used = true;
    if (!_used) return;
    // Comes before the log entry, since it may drop a dead button or choose a node, and the entry
    // should tell the settled focus.
    ShowFrame();
    if (acted) WriteFocus(*app);
}

void KeyboardPlay::WriteFocus(engine::Application& app)
{
    // One entry when the focus moves or Space arms a swipe, so a script can follow the keys.
    nlohmann::json entry = nlohmann::json::object();
    if (const ButtonScript* button = _button.Get())
        entry["button"] = std::string(ButtonTypeName(button->ButtonType));
    else if (_node)
    {
        entry["level"] = _level;
        entry["x"] = _node->x;
        entry["y"] = _node->y;
    }
    entry["armed"] = _armed;
    if (entry == _lastFocus) return;
    // Copied before the entry is moved into the log. It starts as JSON null, which equals no
    // object, so the first focus is written.
    _lastFocus = entry;
    app.Events().Write("focus", std::move(entry));
}

// Brings the focus back from a button to the board, then either plays a swipe from the focused
// node or moves to a neighbour.
void KeyboardPlay::Arrow(Game::PuzzleState& board, Direction dir, bool swipe)
{
    _button = nullptr;
    // Must be read before EnsureFocus, which overwrites the level and generation compared here.
    const bool hadFocus =
        _node.has_value() && _level == board.CurrentLevel && _generation == board.Generation();
    EnsureFocus(board);
    if (!_node) return;
    if (swipe)
    {
        // One Space arms one swipe: the flag is cleared even if no action can be played.
        _armed = false;
        Items::NodeView* view = board.NodeViewAt(*_node);
        auto* action = board.GetGameObject().GetComponent<Game::BoardAction>();
        if (view != nullptr && action != nullptr) action->Play(*view, dir);
        return;
    }
    // The first arrow on a board only shows where the focus is.
    if (!hadFocus) return;
    std::vector<Point> nodes;
    nodes.reserve(board.NodeMap()->Count());
    for (const auto& [pos, view] : *board.NodeMap())
        nodes.push_back(pos);
    // With no node that way the focus stays where it is.
    if (const std::optional<Point> next = NextNode(*_node, dir, nodes)) _node = next;
}

std::vector<ButtonScript*> KeyboardPlay::PressableButtons() const
{
    std::vector<ButtonScript*> buttons;
    for (engine::GameObject* obj : GetScene().FindGameObjectsWithTag(ButtonTag))
    {
        auto* button = obj->GetComponent<ButtonScript>();
        if (button == nullptr || !button->IsActiveAndEnabled() || !button->TakesPresses()) continue;
        // The holder's far face has its collider switched off: it takes no press.
        if (const auto* collider = obj->GetComponent<engine::BoxCollider>(); collider && !collider->Enabled())
            continue;
        buttons.push_back(button);
    }
    // Reading order on the screen: top row first, left to right.
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    // Without a main camera the buttons keep the order in which the scene returned them.
    if (camera != nullptr)
        std::stable_sort(buttons.begin(), buttons.end(),
                         [camera](const ButtonScript* a, const ButtonScript* b)
                         {
                             const engine::Vector3 pa =
                                 camera->WorldToViewportPoint(a->GetTransform().Position());
                             const engine::Vector3 pb =
                                 camera->WorldToViewportPoint(b->GetTransform().Position());
                             if (std::abs(pa.y - pb.y) > 0.05f) return pa.y > pb.y;
                             return pa.x < pb.x;
                         });
    return buttons;
}

// Steps around a ring made of the pressable buttons plus one place for the board. A focused button
// that has left the list counts as the board's place.
void KeyboardPlay::Tab(bool backwards)
{
    const std::vector<ButtonScript*> buttons = PressableButtons();
    if (buttons.empty())
    {
        _button = nullptr;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), _button.Get());
    const int count = static_cast<int>(buttons.size());
    // Positions 0..count-1 are the buttons, count is the board.
    int index = at == buttons.end() ? count : static_cast<int>(at - buttons.begin());
    // With 3 buttons the board is 3: forwards gives 4 % 4 = 0, the first button; backwards gives 6
    // % 4 = 2, the last. Adding count instead of subtracting 1 keeps the remainder from going
    // negative.
    index = backwards ? (index + count) % (count + 1) : (index + 1) % (count + 1);
    if (index == count)
        _button = nullptr;
    else
        _button = buttons[static_cast<std::size_t>(index)];
}

// Builds the frame on first use, and again if the handle has become empty.
engine::GameObject& KeyboardPlay::Frame()
{
    if (engine::GameObject* frame = _frame.Get()) return *frame;
    engine::GameObject& frame = GetScene().CreateGameObject("KeyboardFocus");
    for (int i = 0; i < 4; ++i)
    {
        engine::GameObject& bar =
            GetScene().CreateGameObject("KeyboardFocusBar" + std::to_string(i), &frame.GetTransform());
        auto& renderer = bar.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
        renderer.GetMaterial()->SetColor(FrameColor);
    }
    _frame = &frame;
    return frame;
}

void KeyboardPlay::ShowFrame()
{
    // What the frame goes around: the focused button, else the focused node of the board in play.
    const engine::Transform* target = nullptr;
    engine::Vector2 half{NodeFrameHalf, NodeFrameHalf};
    if (ButtonScript* button = _button.Get();
        button != nullptr && button->IsActiveAndEnabled() && button->TakesPresses())
    {
        target = &button->GetTransform();
        const auto* collider = button->GetGameObject().GetComponent<engine::BoxCollider>();
        const engine::Vector3 size = collider != nullptr ? collider->Size : engine::Vector3(1.0f);
        // Half extents: a collider of 2 by 1 gives 1.2 by 0.6, a fifth larger than the button.
        half = engine::Vector2(size.x, size.y) * (ButtonFrameGrow * 0.5f);
    }
    else
    {
        // A button that can no longer be pressed loses the focus here, and the frame falls back to
        // the board in the same update.
        _button = nullptr;
        Game::PuzzleState* board = BoardInPlay();
        if (board != nullptr)
        {
            // Run on each refresh, so after a restart the frame finds its new node without a key
            // press.
            EnsureFocus(*board);
            if (_node)
                if (Items::NodeView* view = board->NodeViewAt(*_node)) target = &view->GetTransform();
        }
    }
    engine::GameObject& frame = Frame();
    frame.SetActive(target != nullptr);
    if (target == nullptr) return;

    engine::Transform& tr = frame.GetTransform();
    tr.SetPosition(target->Position());
    tr.SetRotation(target->Rotation());
    // The frame has no parent, so the target's world scale can be set as its local one.
    tr.SetLocalScale(target->LossyScale());
    // Four bars in the target's plane, in front of it (towards the camera, local -z).
    const float z = -0.6f;
    const engine::Vector3 places[4] = {
        {0.0f, half.y, z}, {0.0f, -half.y, z}, {-half.x, 0.0f, z}, {half.x, 0.0f, z}};
    // The extra FrameBar closes the corners: around a node a bar is 1.6 + 0.09 = 1.69 long,
    // reaching 0.845 from the centre, the outer edge of the bar it meets.
    const engine::Vector3 sizes[4] = {{2.0f * half.x + FrameBar, FrameBar, FrameBar},
                                      {2.0f * half.x + FrameBar, FrameBar, FrameBar},
                                      {FrameBar, 2.0f * half.y + FrameBar, FrameBar},
                                      {FrameBar, 2.0f * half.y + FrameBar, FrameBar}};
    int i = 0;
    for (engine::Transform* child : tr.Children())
    {
        // Keeps the index inside the two arrays of four.
        if (i >= 4) break;
        child->SetLocalPosition(places[i]);
        child->SetLocalScale(sizes[i]);
        if (engine::MeshRenderer* renderer = FrameRenderer(child->GetGameObject()))
            renderer->GetMaterial()->SetColor(_armed && _button.Get() == nullptr ? ArmedColor : FrameColor);
        ++i;
    }
}

// The frame is an object of its own in the scene, so it has to be destroyed here, unless the scene
// is already closing.
void KeyboardPlay::OnDestroy()
{
    if (engine::GameObject* frame = _frame.Get())
        if (!GetScene().Closing()) GetScene().Destroy(frame);
}

} // namespace View::Control
