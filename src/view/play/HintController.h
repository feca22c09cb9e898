#pragma once

// Hints for the board in play: when the player asks (the HUD's Hint button, or the H key on a
// desktop), the solver searches from the position the board is in and the tutorial hand
// (CursorSwipe) shows the next swipe of a shortest winning line. A hint never plays a move.
//
//   Request()   asks for a hint on this board; ignored while the board is not in play, and
//               while a search for the same position is still running
//   Cancel()    drops a running search (its worker thread is joined)
//   Pending()   a search is running
//
// The search is made on the game thread from the puzzle (it copies what it needs) and then
// runs on a worker thread, which steps it a thousand positions at a time and stops at the
// cancel flag; in the browser, which has no threads, it is stepped for at most SliceSeconds of
// every frame instead. It is bounded by Limits (positions, memory, island walking) and by
// TimeBudget seconds of real time. Its answer is taken on the game thread, in the first frame
// after the search has ended:
//   - solved:     the hand glides from the node in the swipe's direction (on a board still
//                 animating a refused swipe, once that animation has ended);
//   - gave up:    one tip says so (HintTexts::GaveUp); no guess is shown;
//   - unsolvable: one tip says the level must be restarted (HintTexts::Unsolvable).
// During a tutorial the hint is the tutorial's own next swipe (the only one the board takes).
//
// A move, a new board (another level, a restart) or the board leaving play cancels a pending
// hint; a hint already shown is hidden by the board's next view update, as the tutorial hand
// always is. Each answer writes an event-log entry "hint" (level, x, y, direction; or level
// and outcome "gave-up" / "unsolvable").
//
// On the puzzle object, beside PuzzleState; it listens to every button of type Hint (tag
// "Button") found when it starts.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/PointDir.h"
#include "core/solve/SolveSearch.h"
#include "engine/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/texts/GameTexts.h"

namespace View::Control
{
class ButtonScript;
}

namespace View::Game
{

class BoardAction;
class CursorSwipe;
class PuzzleState;
class PuzzleView;

// The tips a hint can end with.
namespace HintTexts
{
// The search ran out of its budget before it found a line.
inline constexpr std::string_view GaveUp = GameTexts::Chinese(TextId::HintGaveUp);
// No line wins from here any more.
inline constexpr std::string_view Unsolvable = GameTexts::Chinese(TextId::HintUnsolvable);
} // namespace HintTexts

class HintController : public engine::Component
{
public:
    // The search's budget: enough for every shipped level from any position, small enough that
    // a phone answers within a second or two.
    static constexpr std::size_t DefaultMaxPositions = 400'000;
    static constexpr std::size_t DefaultMaxBytes = 48u << 20;
    static constexpr double DefaultTimeBudget = 4.0;
    // The browser's share of a frame.
    static constexpr double SliceSeconds = 0.004;
    // Positions a worker looks at between two looks at the cancel flag and the clock.
    static constexpr std::size_t WorkerStep = 1024;

    Core::Solve::SolveLimits Limits{DefaultMaxPositions, DefaultMaxBytes};
    double TimeBudget = DefaultTimeBudget;

    HintController();
    ~HintController() override;

    void Request();
    void Cancel();
    bool Pending() const { return _job != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Job;

    bool InPlay() const;
    void StartSearch();
    void Finish(const Core::Solve::SolveResult& result, bool timedOut);
    void Show(Core::Data::PointDir swipe);
    void ShowTip(std::string_view text, std::string_view outcome);
    void OnViewUpdated();

    PuzzleState* _puzzleState = nullptr;
    PuzzleView* _puzzleView = nullptr;
    BoardAction* _boardAction = nullptr;
    CursorSwipe* _cursorSwipe = nullptr;
    std::unique_ptr<Job> _job;
    // The board the search was made for.
    std::uint64_t _generation = 0;
    // A found swipe waiting for the board's running animation to end.
    std::optional<Core::Data::PointDir> _waiting;
    engine::EventToken _stateToken = 0;
    engine::EventToken _viewToken = 0;
    std::vector<std::pair<engine::Handle<Control::ButtonScript>, engine::EventToken>> _buttons;
};

} // namespace View::Game
