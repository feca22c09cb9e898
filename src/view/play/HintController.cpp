/*
 * Turns a request for help into a pointing hand or a tip. Request starts a Job on the current
 * puzzle, Update polls it on the game thread, and Finish passes the answer to Show or ShowTip, or
 * parks the swipe in _waiting until OnViewUpdated can show it. _generation ties a search and its
 * parked swipe to one board, and both are dropped when it no longer matches. Outside the browser
 * the Job owns a worker thread, so dropping a Job also means stopping and joining that thread.
 */
#include "view/play/HintController.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/data/DirectionExtensions.h"
#include "core/game/Puzzle.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ButtonType.h"
#include "view/hud/NavigationScript.h"
#include "view/play/BoardAction.h"
#include "view/play/CursorSwipe.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

namespace
{
using Clock = std::chrono::steady_clock;

// The cast is needed because fractional seconds do not convert implicitly to the clock's whole
// ticks. The steady clock is not moved by changes to the system time.
Clock::time_point DeadlineAfter(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}
} // namespace

// One search and, on native builds, the thread that runs it. The worker touches only the
// search, the flags and TimedOut; the game thread reads the search again only after Ended.
struct HintController::Job
{
    Job(const Core::Game::Puzzle& puzzle, Core::Solve::SolveLimits limits, double budget)
        : Search(puzzle, limits), Deadline(DeadlineAfter(budget))
    {
    }

    // The worker holds a plain pointer to its Job, so the object must stay at one address; only
    // the unique_ptr that owns it is moved.
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    ~Job()
    {
        // Set before the join, which would otherwise wait for the search to end or its budget to
        // run out. As it is, the wait lasts at most about one step of WorkerStep positions.
        CancelFlag.store(true, std::memory_order_relaxed);
#ifndef __EMSCRIPTEN__
        // Update has already joined a worker that finished normally, and joining it twice would
        // throw.
        if (Worker.joinable()) Worker.join();
#endif
    }

    // The worker's loop: the clock is looked at before every step, so a budget of no time at all
    // searches nothing.
    void Run()
    {
        while (!CancelFlag.load(std::memory_order_relaxed))
        {
            if (Clock::now() >= Deadline)
            {
                TimedOut = true;
                break;
            }
            if (Search.Step(WorkerStep)) break;
        }
        // The release pairs with the acquire load in Update: once that reads true, the worker's
        // writes to Search and TimedOut are visible there. This is why TimedOut can be a plain
        // bool.
        Ended.store(true, std::memory_order_release);
    }

    Core::Solve::SolveSearch Search;
    // Declared after Search and so initialised after it: the time spent setting up the search is
    // not taken from the budget.
    Clock::time_point Deadline;
    std::atomic<bool> CancelFlag{false};
    std::atomic<bool> Ended{false};
    bool TimedOut = false;
#ifndef __EMSCRIPTEN__
    std::thread Worker;
#endif
};

// Defined here because the unique_ptr needs the complete Job to destroy it, and the header only
// declares that type.
HintController::HintController() = default;
HintController::~HintController() = default;

void HintController::Awake()
{
    _puzzleState = GetComponent<PuzzleState>();
    _puzzleView = GetComponent<PuzzleView>();
    _boardAction = GetComponent<BoardAction>();
    _cursorSwipe = GetComponentInChildren<CursorSwipe>(true);
    engine::Handle<HintController> self(this);
    if (_puzzleState != nullptr)
        _stateToken = _puzzleState->LevelStateChanged.Subscribe(
            [self](const Core::Game::Level&, bool)
            {
                // A move was made: the position the search was asked about is gone.
                if (HintController* hint = self.Get()) hint->Cancel();
            });
    if (_puzzleView != nullptr)
        _viewToken = _puzzleView->ViewUpdated.Subscribe(
            [self]
            {
                if (HintController* hint = self.Get()) hint->OnViewUpdated();
            });
}

void HintController::Start()
{
    engine::Handle<HintController> self(this);
    for (engine::GameObject* obj : GetScene().FindGameObjectsWithTag("Button"))
    {
        Control::ButtonScript* button = obj->GetComponent<Control::ButtonScript>();
        if (button == nullptr || button->ButtonType != Control::ButtonType::Hint) continue;
        const engine::EventToken token = button->ButtonPressed.Subscribe(
            [self](Control::ButtonType)
            {
                // Every board hears the button; only the one in play answers.
                if (HintController* hint = self.Get(); hint != nullptr && hint->InPlay()) hint->Request();
            });
        // Held by handle, so that OnDestroy can skip a button that went away first.
        _buttons.emplace_back(button, token);
    }
}

void HintController::OnDestroy()
{
    Cancel();
    if (_puzzleState != nullptr && _stateToken != 0) _puzzleState->LevelStateChanged.Unsubscribe(_stateToken);
    if (_puzzleView != nullptr && _viewToken != 0) _puzzleView->ViewUpdated.Unsubscribe(_viewToken);
    for (auto& [button, token] : _buttons)
        if (Control::ButtonScript* b = button.Get()) b->ButtonPressed.Unsubscribe(token);
    _buttons.clear();
}

// The null test precedes the calls through _puzzleState. Callers rely on a true result to use the
// puzzle state and its puzzle without further tests.
bool HintController::InPlay() const
{
    return IsActiveAndEnabled() && _puzzleState != nullptr && _puzzleState->HasPuzzle() &&
           _puzzleState->BoardEnabled() && _puzzleState->Spawner() != nullptr &&
           _puzzleState->Spawner()->HasBoard() && !_puzzleState->Win();
}

void HintController::Request()
{
    if (!InPlay()) return;
    // A search for this very position is under way (any move or new board would have ended it).
    if (Pending()) return;
    // An earlier answer still parked for the end of an animation must not appear after this newer
    // request.
    _waiting.reset();
    if (_puzzleState->IsTutorial())
    {
        // The tutorial takes only its own next swipe, so that is the hint.
        Show(_puzzleState->TutorialMove());
        return;
    }
    StartSearch();
}

void HintController::StartSearch()
{
    // Recorded with the search, so that an answer can later be matched to the board it was made
    // for.
    _generation = _puzzleState->Generation();
    _job = std::make_unique<Job>(*_puzzleState->GetPuzzle(), Limits, TimeBudget);
#ifndef __EMSCRIPTEN__
    // The thread gets the Job's own address and does not read _job, which the game thread may
    // reset or move from meanwhile.
    Job* job = _job.get();
    _job->Worker = std::thread([job] { job->Run(); });
#endif
}

void HintController::Cancel()
{
    _job.reset(); // joins the worker
    _waiting.reset();
}

void HintController::Update()
{
    if (engine::Application* app = engine::Application::TryCurrent();
        app != nullptr && app->GetInput().GetKeyDown(engine::KeyCode::H) && InPlay())
        Request();

    if (!_job) return;
    // Moves cancel through LevelStateChanged; this test catches a replaced board or one that has
    // left play.
    if (!InPlay() || _puzzleState->Generation() != _generation)
    {
        Cancel();
        return;
    }
#ifdef __EMSCRIPTEN__
    // No threads: a slice of this frame, never past the budget.
    const Clock::time_point sliceEnd = std::min(DeadlineAfter(SliceSeconds), _job->Deadline);
    // False means the slice ran out with the search unfinished. It goes on next frame unless the
    // whole budget is spent too; with 1 ms of budget left, the slice is 1 ms and not 4.
    if (!_job->Search.StepUntil(sliceEnd))
    {
        if (Clock::now() < _job->Deadline) return;
        _job->TimedOut = true;
    }
#else
    if (!_job->Ended.load(std::memory_order_acquire)) return;
    // Setting Ended is the last thing Run does, so this join hardly waits.
    _job->Worker.join();
#endif
    // Moving the Job out makes Pending false before Finish runs, while the local keeps the search
    // alive until Finish has used its result.
    const std::unique_ptr<Job> job = std::move(_job);
    Finish(job->Search.Result(), job->TimedOut && !job->Search.Done());
}

void HintController::Finish(const Core::Solve::SolveResult& result, bool timedOut)
{
    if (timedOut || result.Outcome == Core::Solve::SolveOutcome::GaveUp)
    {
        engine::Log::Info("Hint for level " + std::to_string(_puzzleState->CurrentLevel) + ": " +
                          (timedOut ? "out of time after " + std::to_string(result.Positions) + " positions"
                                    : result.Describe()));
        ShowTip(GameTexts::Get(TextId::HintGaveUp), "gave-up");
        return;
    }
    if (result.Outcome == Core::Solve::SolveOutcome::Unsolvable)
    {
        ShowTip(GameTexts::Get(TextId::HintUnsolvable), "unsolvable");
        return;
    }
    const std::optional<Core::Data::PointDir> swipe = result.NextSwipe();
    if (!swipe) return; // won already: nothing to show
    if (_boardAction != nullptr && _boardAction->ViewUpdating())
        _waiting = swipe; // shown when the running animation ends (which hides the hand)
    else
        Show(*swipe);
}

void HintController::OnViewUpdated()
{
    if (!_waiting) return;
    if (!InPlay() || _puzzleState->Generation() != _generation)
    {
        _waiting.reset();
        return;
    }
    // The swipe stays parked, and the next ViewUpdated tries again.
    if (_boardAction != nullptr && _boardAction->ViewUpdating()) return;
    const Core::Data::PointDir swipe = *_waiting;
    // Emptied before showing, so one answer is shown once.
    _waiting.reset();
    Show(swipe);
}

void HintController::Show(Core::Data::PointDir swipe)
{
    if (_cursorSwipe != nullptr)
    {
        // Scales board coordinates to the hand's local units: point (2, 1) at a scaling of 1.5
        // becomes (3, 1.5, 0).
        const float scaling = Control::GameDef::Get().Scaling;
        _cursorSwipe->Show(
            {static_cast<float>(swipe.Point.x) * scaling, static_cast<float>(swipe.Point.y) * scaling, 0.0f},
            swipe.Direction);
    }
    // The entry is written even when there is no hand to show.
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write(
            "hint", {{"level", _puzzleState->CurrentLevel},
                     {"x", swipe.Point.x},
                     {"y", swipe.Point.y},
                     {"direction", std::string(Core::Data::DirectionExtensions::ToString(swipe.Direction))}});
}

void HintController::ShowTip(std::string_view text, std::string_view outcome)
{
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("hint",
                            {{"level", _puzzleState->CurrentLevel}, {"outcome", std::string(outcome)}});
    if (Control::NavigationScript* nav = Control::NavigationScript::Find(GetScene()))
        nav->ShowTip(std::string(text));
    else
        engine::Log::Info("Hint: no navigation to show the tip");
}

} // namespace View::Game
