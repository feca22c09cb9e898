#pragma once

// Swipes (and taps) over a board. A swipe recogniser (at least 0.5 cm by the tuning, 1 to 10
// touches, done within 1 second) is registered before a tap recogniser when the component first
// becomes active; a completed swipe becomes a Direction and the node view under its start point,
// or else under its end point, found by a ray cast against the board's collider, and goes to the
// board's action queue. Taps on the board do nothing.
//
// It also tells scripted runs where the nodes of the board in play are on the screen, and a look
// from outside (engine::PlayProbe) which level is in play and where its nodes lie on the grid,
// while this board takes swipes.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "view/board/PuzzleSpawner.h"

namespace engine
{
class SwipeRecognizer;
class TapRecognizer;
struct SwipeGesture;
struct TapGesture;
} // namespace engine

namespace View::Game
{

class BoardAction;
class PuzzleScale;
class PuzzleState;

class BoardInput : public engine::Component
{
public:
    float MinSwipeDistanceCm() const;

    void Init(const PuzzleSpawner::NodeViewMap* nodeMap);
    Items::NodeView* GetNearestNode(engine::Vector2 screenPoint) const;
    // The screen position (pixels, y up) of the node view at `pos`, if the board has one.
    std::optional<engine::Vector2> NodeScreenPosition(Core::Data::Point pos) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSwipe(const engine::SwipeGesture& swipe);
    void OnTap(const engine::TapGesture& tap);

    BoardAction* _boardAction = nullptr;
    PuzzleScale* _puzzleScale = nullptr;
    PuzzleState* _puzzleState = nullptr;
    const PuzzleSpawner::NodeViewMap* _nodeMap = nullptr;
    std::shared_ptr<engine::SwipeRecognizer> _swipeRecognizer;
    std::shared_ptr<engine::TapRecognizer> _tapRecognizer;
    std::uint64_t _locator = 0;
    std::uint64_t _boardReporter = 0;
};

} // namespace View::Game
