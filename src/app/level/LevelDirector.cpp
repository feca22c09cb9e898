/*
 * Spawns one level's board on a puzzle object and writes its progress, along with the player's
 * gestures, to the application's event log. Start registers two gesture recognizers, finds the
 * board's components, settles the level number, subscribes to the framing event and only then
 * spawns and frames the board. Update reports once that the spawn has finished and turns the back
 * key into a quit. OnDestroy undoes what Start registered and removes the board. The puzzle
 * object's components are held through handles, which Update and OnDestroy test before use.
 */
#include "LevelDirector.h"

#include <string>

#include "core/game/GameBoard.h"
#include "core/game/Puzzle.h"
#include "core/store/Levels.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "infra/texts/GameTexts.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/list/CameraScript.h"

namespace app
{

namespace
{
// Returns string literals, so the pointer stays valid however long the event keeps it. A direction
// without a case of its own is logged as None.
const char* DirectionName(Core::Data::SwipeDirection direction)
{
    using Core::Data::SwipeDirection;
    switch (direction)
    {
    case SwipeDirection::Left:
        return "Left";
    case SwipeDirection::Right:
        return "Right";
    case SwipeDirection::Up:
        return "Up";
    case SwipeDirection::Down:
        return "Down";
    case SwipeDirection::UpLeft:
        return "UpLeft";
    case SwipeDirection::UpRight:
        return "UpRight";
    case SwipeDirection::DownLeft:
        return "DownLeft";
    case SwipeDirection::DownRight:
        return "DownRight";
    default:
        return "None";
    }
}
} // namespace

// Only stores its arguments. An empty level is resolved in Start, when the level store is asked
// for the current one.
LevelDirector::LevelDirector(engine::GameObject* puzzle, engine::TextLabel* caption, std::optional<int> level)
    : _puzzleObject(puzzle), _caption(caption), _requested(level)
{
}

// Defined here because the header only forward-declares Puzzle, and the unique_ptr to it needs the
// full type to delete it.
LevelDirector::~LevelDirector() = default;

void LevelDirector::Start()
{
    engine::Application& app = engine::Application::Current();

    // The board input's settings: half a centimetre, one to ten fingers, within a second.
    _swipe = std::make_shared<engine::SwipeRecognizer>();
    _swipe->MinimumDistanceCm = 0.5f;
    _swipe->MinimumTouches = 1;
    _swipe->MaximumTouches = 10;
    _swipe->TimeLimit = 1.0;
    // Both callbacks hold a bare this, so OnDestroy has to unregister the recognizers before this
    // component goes.
    _swipe->Swiped = [this](const engine::SwipeGesture& g) { OnSwipe(g); };
    _tap = std::make_shared<engine::TapRecognizer>();
    _tap->Tapped = [this](const engine::TapGesture& g) { OnTap(g); };
    app.Gestures().Register(_swipe);
    app.Gestures().Register(_tap);

    engine::GameObject* puzzle = _puzzleObject.Get();
    // Gestures are still reported without a puzzle object, but no board is spawned and the level
    // stays -1.
    if (!puzzle) return;
    _spawner = puzzle->GetComponent<View::Game::PuzzleSpawner>();
    _scale = puzzle->GetComponent<View::Game::PuzzleScale>();
    if (!_spawner || !_scale)
    {
        engine::Log::Error("The level scene's puzzle object has no spawner or no framing");
        return;
    }

    const int count = Core::Game::Levels::IsInitialized() ? Core::Game::Levels::LevelCount() : 0;
    _level =
        _requested.value_or(Core::Game::Levels::IsInitialized() ? Core::Game::Levels::CurrentLevelNum() : 0);
    // This does not end Start: the caption is still set and the spawn still tried, and HasBoard
    // decides below. An uninitialised store counts as 0 levels, so even level 0 is reported here.
    if (_level >= count)
        engine::Log::Error("There is no level " + std::to_string(_level) + ": the pack has " +
                           std::to_string(count) + " levels, numbered from 0");
    // Widened to 64 bits before adding 1, so the largest int cannot overflow. Level 0 is shown as
    // 1.
    if (_caption)
        _caption->Text =
            GameTexts::Format(TextId::LevelCaption, std::to_string(static_cast<std::int64_t>(_level) + 1));

    // Once the board is framed the camera follows, as in play.
    engine::Handle<View::Game::PuzzleScale> scale(_scale);
    // Subscribed before the spawn and Init below, so an event raised during either is not missed.
    // The callback holds a handle rather than a pointer and asks it again each time, as the
    // component may be gone by then.
    _initToken = _scale->PuzzleInit.Subscribe(
        [scale]
        {
            if (View::Game::PuzzleScale* s = scale.Get())
                View::Control::CameraScript::FitToBoard(*s, engine::EaseKind::InOutSine);
        });

    _puzzle = _spawner->SpawnBoard(_level, 1.0f, 1.0f, false);
    if (!_spawner->HasBoard())
    {
        app.Events().Write("board", {{"state", "invalid"}, {"level", _level}});
        return;
    }
    const Core::Game::GameBoard& board = _puzzle->Board();
    // A board without a start node is framed around a default-constructed point.
    _scale->Init(board.StartNode() ? board.StartNode()->Position() : Core::Data::Point(), board.Size());
    app.Events().Write("board", {{"state", "spawned"},
                                 {"level", _level},
                                 {"nodes", board.Nodes().Count()},
                                 {"fields", board.Fields().Count()},
                                 {"arcs", board.Arcs().Count()}});
}

void LevelDirector::Update()
{
    engine::Application& app = engine::Application::Current();
    // FinishedSpawn is polled each frame, and _readyReported keeps the event to one. The handle is
    // tested before it is dereferenced, so the order of the conditions matters.
    if (!_readyReported && _spawner && _spawner->HasBoard() && _spawner->FinishedSpawn)
    {
        _readyReported = true;
        app.Events().Write("board", {{"state", "ready"}, {"level", _level}});
    }
    if (app.GetInput().GetKeyDown(engine::BackKey))
    {
        engine::Log::Info("Level scene: back key, quitting");
        app.Quit();
    }
}

void LevelDirector::OnDestroy()
{
    // Without a current application there is no gesture registry to unregister from. The
    // recognizers are null if Start never ran.
    if (engine::Application* app = engine::Application::TryCurrent())
    {
        if (_swipe) app->Gestures().Unregister(_swipe.get());
        if (_tap) app->Gestures().Unregister(_tap.get());
    }
    // A token of 0 means Start returned before subscribing.
    if (_scale && _initToken) _scale->PuzzleInit.Unsubscribe(_initToken);
    if (_spawner) _spawner->DestroyBoard(false);
}

void LevelDirector::OnSwipe(const engine::SwipeGesture& swipe)
{
    engine::Application::Current().Events().Write("gesture",
                                                  {{"kind", "swipe"},
                                                   {"direction", DirectionName(swipe.Direction)},
                                                   {"start", {swipe.StartPoint.x, swipe.StartPoint.y}},
                                                   {"end", {swipe.EndPoint.x, swipe.EndPoint.y}},
                                                   {"touches", swipe.TouchCount}});
}

void LevelDirector::OnTap(const engine::TapGesture& tap)
{
    engine::Application::Current().Events().Write(
        "gesture", {{"kind", "tap"}, {"position", {tap.Position.x, tap.Position.y}}});
}

} // namespace app
