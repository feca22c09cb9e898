// Hints on a real board of the shipped pack, with the shell's HUD around it: the hint button and
// the H key ask, the solver answers on its worker thread, and the tutorial hand shows the swipe.
// The tests wait for the game's state (a hint entry, a board at rest), never for a time: the
// worker's answer may come in any frame.

#include "ShellScene.h"
#include "core/data/DirectionExtensions.h"
#include "core/game/Puzzle.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/solve/Solver.h"
#include "core/store/Levels.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "view/board/NodeView.h"
#include "view/hud/ButtonScript.h"
#include "view/play/BoardAction.h"
#include "view/play/CursorSwipe.h"
#include "view/play/HintController.h"
#include "view/play/LevelStoreHost.h"
#include "view/play/PlayComponents.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/templates/BoardTemplates.h"
#include "view/templates/ShellObjects.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Core::Data::Direction;
using Core::Data::PointDir;
using View::Game::HintController;
using View::Game::PuzzleState;

std::filesystem::path AssetsDir()
{
    if (const char* env = std::getenv("QUORLET_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";
}

Direction DirectionFrom(const std::string& name)
{
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
        if (Core::Data::DirectionExtensions::ToString(d) == name) return d;
    return Direction::None;
}

class HintTest : public shell_test::ShellScene
{
protected:
    void SetUp() override
    {
        shell_test::ShellScene::SetUp();
        // The shell scene's engine reads no assets; this one needs the shipped pack.
        End();
        Engine = std::make_unique<engine::Engine>();
        Engine->MakeCurrent();
        engine::Application::Settings settings;
        settings.DataDir = DataDir;
        settings.AssetsDir = AssetsDir();
        App = std::make_unique<engine::Application>(*Engine, std::move(settings));
        View::Tween::Rules::EnsureTweenCapacity(Engine->Tweens());

        engine::Scene::CreationBatch batch(Scene());
        View::Templates::ApplyDesignerTuning(Create("GameDef").AddComponent<View::Control::GameDef>());
        auto& cameraObj = Create("Main Camera");
        cameraObj.SetTag(std::string(engine::Camera::MainCameraTag));
        cameraObj.GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
        cameraObj.AddComponent<engine::Camera>().OrthographicSize = 8.0f;
        Create("MainView").SetTag("MainView");
        Create("LevelStore").AddComponent<View::Game::LevelStoreHost>();
        View::Control::BuildShell(Scene());
        Puzzle = &View::Templates::BuildPuzzleObject(Scene(), nullptr, "Puzzle");
        Play = &View::Game::PlayComponents::AddTo(*Puzzle);
    }

    void Open(int level)
    {
        Play->Open(level);
        State = Play->State();
        Action = State->GetComponent<View::Game::BoardAction>();
        Hint = State->GetComponent<HintController>();
        ASSERT_NE(Hint, nullptr) << "every playable board has its hint";
        Settle();
    }

    // The board has come to rest: spawned, no move animating.
    void Settle()
    {
        ASSERT_TRUE(RunUntil([&] { return State->Spawner()->FinishedSpawn && !Action->ViewUpdating(); }));
    }

    // Frames until the hint answers with an entry beyond the `before` there were when it was
    // asked for; the worker may take any number of frames, and the controller's own time budget
    // ends every search.
    nlohmann::json WaitForHint(std::size_t before)
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (Events("hint").size() == before && std::chrono::steady_clock::now() < giveUpAt)
            Frame();
        const auto hints = Events("hint");
        if (hints.size() == before)
        {
            ADD_FAILURE() << "no hint entry";
            return {};
        }
        return hints.back();
    }

    // A player's swipe on the node; true when the board took it as a move.
    bool Swipe(PointDir swipe)
    {
        View::Items::NodeView* node = State->NodeViewAt(swipe.Point);
        if (node == nullptr) return false;
        const std::size_t moves = Events("move").size();
        Action->Play(*node, swipe.Direction);
        Settle();
        const auto entries = Events("move");
        return entries.size() > moves && entries.back()["accepted"].get<bool>();
    }

    std::int64_t Par(int level) const
    {
        const auto result =
            Core::Solve::Solver::SolveLevel(Core::Game::Levels::OriginalLevels().Levels()[level]);
        EXPECT_EQ(result.Outcome, Core::Solve::SolveOutcome::Solved);
        return result.Pushes;
    }

    // Pushes made plus the fewest still needed from here.
    std::int64_t BestFromHere() const
    {
        const auto result = Core::Solve::Solver::Solve(*State->GetPuzzle());
        EXPECT_EQ(result.Outcome, Core::Solve::SolveOutcome::Solved);
        return State->NumMoves() + result.Pushes;
    }

    void PressHintButton()
    {
        engine::GameObject* button = Scene().Find("Hint");
        ASSERT_NE(button, nullptr);
        button->GetComponent<View::Control::ButtonScript>()->Press();
    }

    void PressH()
    {
        App->GetInput().PushKey(engine::KeyCode::H, true);
        App->GetInput().PushKey(engine::KeyCode::H, false);
    }

    engine::GameObject* Puzzle = nullptr;
    View::Game::PlayComponents* Play = nullptr;
    PuzzleState* State = nullptr;
    View::Game::BoardAction* Action = nullptr;
    HintController* Hint = nullptr;
};

struct MidPlay
{
    int Level;
    int SwipesFirst; // of a shortest line, played before the hint is asked for
    bool ByKey;      // the H key rather than the button
};

TEST_F(HintTest, TheHintIsASwipeTheBoardTakesAndThatKeepsTheParReachable)
{
    const std::vector<MidPlay> cases = {
        {0, 0, false}, // the tutorial's first swipe
        {7, 1, true},  // an arc held: the hint is a push
        {11, 2, false},
        {14, 3, true},
    };
    for (const MidPlay& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.Level) + " after " + std::to_string(c.SwipesFirst));
        Open(c.Level);
        const std::int64_t par = Par(c.Level);
        const auto line = Core::Solve::Solver::Solve(*State->GetPuzzle()).Swipes;
        ASSERT_GE(line.size(), static_cast<std::size_t>(c.SwipesFirst));
        for (int i = 0; i < c.SwipesFirst; ++i)
            ASSERT_TRUE(Swipe(line[static_cast<std::size_t>(i)]));

        const std::int64_t movesBefore = State->NumMoves();
        const std::size_t hints = Events("hint").size();
        if (c.ByKey)
            PressH();
        else
            PressHintButton();
        const nlohmann::json hint = WaitForHint(hints);
        ASSERT_TRUE(hint.contains("direction")) << hint.dump();
        EXPECT_EQ(hint["level"], c.Level);
        const PointDir swipe{{hint["x"].get<int>(), hint["y"].get<int>()}, DirectionFrom(hint["direction"])};
        Frame();
        const auto* hand = Puzzle->GetComponentInChildren<View::Game::CursorSwipe>(true);
        ASSERT_TRUE(RunUntil([&] { return hand->Showing(); })) << "the hand shows the hint";
        EXPECT_EQ(State->NumMoves(), movesBefore) << "a hint plays nothing by itself";

        const bool wasHeld = State->IsPulled();
        ASSERT_TRUE(Swipe(swipe)) << hint.dump();
        EXPECT_NE(State->IsPulled(), wasHeld);
        EXPECT_EQ(BestFromHere(), par) << "the hinted swipe keeps the level's par within reach";
    }
}

TEST_F(HintTest, AMoveOrANewBoardCancelsAPendingHintButARefusedSwipeDoesNot)
{
    Open(7);
    const auto line = Core::Solve::Solver::Solve(*State->GetPuzzle()).Swipes;

    // Asked and answered by a move in the same frame: the worker's answer, whenever it comes,
    // is about a position that is gone.
    Hint->Request();
    ASSERT_TRUE(Hint->Pending());
    ASSERT_TRUE(Swipe(line[0]));
    EXPECT_FALSE(Hint->Pending());

    // A new board.
    Hint->Request();
    ASSERT_TRUE(Hint->Pending());
    State->Init(8, 1.0f, 1.0f, false);
    Settle();
    Run(0.5);
    EXPECT_FALSE(Hint->Pending());
    EXPECT_TRUE(Events("hint").empty());

    // A swipe that rolls a node changes nothing: the hint comes after its roll.
    Open(7);
    const std::size_t hints = Events("hint").size();
    Hint->Request();
    View::Items::NodeView* node = nullptr;
    Direction dir = Direction::None;
    for (auto& [pos, view] : *State->NodeMap())
        for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
            if (node == nullptr && view->GetField(d) == nullptr &&
                view->GetField(Core::Data::DirectionExtensions::Opposite(d)) == nullptr)
            {
                node = view;
                dir = d;
            }
    ASSERT_NE(node, nullptr) << "level 7 has a node with an open axis";
    Action->Play(*node, dir);
    ASSERT_FALSE(Events("move").back()["accepted"].get<bool>());
    const nlohmann::json hint = WaitForHint(hints);
    EXPECT_TRUE(hint.contains("direction")) << hint.dump();
    Settle();
    Frame();
    const auto* hand = Puzzle->GetComponentInChildren<View::Game::CursorSwipe>(true);
    EXPECT_TRUE(RunUntil([&] { return hand->Showing(); })) << "shown once the roll has ended";
}

TEST_F(HintTest, ABudgetThatRunsOutSaysSoInOneTipAndShowsNothing)
{
    struct Budget
    {
        const char* What;
        std::size_t Positions;
        double Seconds;
    };
    const std::vector<Budget> budgets = {
        {"positions", 3, 600.0},
        {"time", HintController::DefaultMaxPositions, 0.0},
    };
    Open(14);
    for (const Budget& b : budgets)
    {
        SCOPED_TRACE(b.What);
        const std::size_t tips = Events("tip").size();
        const std::size_t hints = Events("hint").size();
        Hint->Limits.MaxPositions = b.Positions;
        Hint->TimeBudget = b.Seconds;
        PressHintButton();
        const nlohmann::json hint = WaitForHint(hints);
        EXPECT_EQ(hint.value("outcome", ""), "gave-up") << hint.dump();
        EXPECT_FALSE(hint.contains("direction"));
        const auto tipEntries = Events("tip");
        ASSERT_EQ(tipEntries.size(), tips + 1);
        EXPECT_EQ(tipEntries.back()["text"], std::string(View::Game::HintTexts::GaveUp));
        Run(0.5);
        EXPECT_FALSE(Puzzle->GetComponentInChildren<View::Game::CursorSwipe>(true)->Showing());
        Run(1.0); // the button comes back out
    }
}

TEST_F(HintTest, NoHintForABoardOutOfPlay)
{
    Open(7);
    State->SetBoardEnabled(false);
    PressH();
    PressHintButton();
    Frame();
    EXPECT_FALSE(Hint->Pending());
    Run(0.5);
    EXPECT_TRUE(Events("hint").empty());
}

TEST_F(HintTest, ThePendingSearchsWorkerJoinsWhenTheBoardGoes)
{
    Open(14);
    Hint->TimeBudget = 600.0;
    Hint->Request();
    ASSERT_TRUE(Hint->Pending());
    // The board's object goes with its search under way; its worker is joined, not left
    // running over freed memory (the sanitizers would say).
    Scene().Destroy(Puzzle);
    Frame();
    Frame();
    EXPECT_TRUE(Events("hint").empty());

    // And a whole scene torn down under a running search.
    Puzzle = &View::Templates::BuildPuzzleObject(Scene(), nullptr, "Puzzle");
    Play = &View::Game::PlayComponents::AddTo(*Puzzle);
    Open(13);
    Hint->TimeBudget = 600.0;
    Hint->Request();
    ASSERT_TRUE(Hint->Pending());
}

} // namespace
