// The designer's level scene on the headless platform, observed over game time: a shipped board
// spawns with its names, places and colours, waves in node by node with its sounds, reports
// FinishedSpawn after its last node, leaves again without a trace, and is framed by the camera
// on small and large boards at phone and desktop sizes.

#include "core/game/Puzzle.h"
#include "core/items/Node.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "level/LevelDirector.h"
#include "level/LevelScene.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"
#include "view/board/ArcView.h"
#include "view/board/Colorizer.h"
#include "view/board/FieldView.h"
#include "view/board/LatticeView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/list/CameraScript.h"
#include "view/templates/BoardTemplates.h"
#include "view/tuning/GameDef.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;
using TestSupport::TempFolder;
using View::Game::PuzzleSpawner;
using View::Items::NodeView;

constexpr double Dt = 1.0 / 60.0;

// One run of the level scene, stepped frame by frame.
class LevelSceneRun
{
public:
    explicit LevelSceneRun(std::optional<int> level, int width = 720, int height = 1280)
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = _dir.Path() / "data";
        options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
        options.Width = width;
        options.Height = height;
        _runtime = TestSupport::NewRuntime(options, nullptr);
        _runtime->Load([level](engine::Engine& e) { app::BuildLevelScene(e, level); });
        BaselineObjects = Scene().ObjectCount();
    }
    ~LevelSceneRun() { Close(); }
    // Stops the run and destroys the engine with its scene, as quitting does.
    void Close()
    {
        if (!_runtime) return;
        _runtime->Shutdown();
        _runtime.reset();
    }

    engine::Scene& Scene() { return _runtime->GetEngine().GetScene(); }
    engine::TweenManager& Tweens() { return _runtime->GetEngine().Tweens(); }
    engine::Application& App() { return _runtime->App(); }
    double Now() const { return _now; }

    void Frame()
    {
        _runtime->Frame(Dt);
        _now += Dt;
    }
    // Steps until `done` holds, at most `limit` seconds of game time; false when it never did.
    bool StepUntil(const std::function<bool()>& done, double limit = 20.0)
    {
        for (double end = _now + limit; _now < end;)
        {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void StepFor(double seconds)
    {
        const double end = _now + seconds - 1e-9;
        while (_now < end)
            Frame();
    }

    PuzzleSpawner& Spawner() { return *Scene().Find("Puzzle")->GetComponent<PuzzleSpawner>(); }
    engine::GameObject* Object(const std::string& name) { return Scene().Find(name); }
    std::vector<json> Events(const std::string& type, const std::string& field = {},
                             const std::string& value = {})
    {
        std::vector<json> out;
        for (const json& e : App().Events().Entries())
            if (e["type"] == type && (field.empty() || (e.contains(field) && e[field] == value)))
                out.push_back(e);
        return out;
    }

    std::size_t BaselineObjects = 0;

private:
    TempFolder _dir;
    std::unique_ptr<engine::Runtime> _runtime;
    double _now = 0.0;
};

void ExpectColor(engine::Color actual, engine::Color expected, const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-3) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-3) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-3) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-3) << what;
}

engine::Color BodyColor(NodeView& node)
{
    return node.Body()->GetGameObject().GetComponent<engine::Renderer>()->GetMaterial()->GetColor();
}

TEST(BoardScene, ShippedLevelSpawnsNamedPlacedAndColouredViews)
{
    // Level 1, "Round the Corner": nodes (0,0) (2,0) (4,0) and the final (4,2); one arc of
    // length 2 from (0,0) to the right, so the start island is (0,0) and (2,0).
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    ASSERT_TRUE(spawner.HasBoard());
    EXPECT_FALSE(spawner.FinishedSpawn);
    ASSERT_EQ(spawner.NodeMap().Count(), 4u);

    const struct
    {
        const char* name;
        Core::Data::Point at;
        bool lit;
        bool final;
    } nodes[] = {{"Node 0", {0, 0}, true, false},
                 {"Node 1", {2, 0}, true, false},
                 {"Node 2", {4, 0}, false, false},
                 {"Node 3", {4, 2}, false, true}};
    const View::Control::GameDef& def = View::Control::GameDef::Get();
    for (const auto& c : nodes)
    {
        engine::GameObject* obj = run.Object(c.name);
        ASSERT_NE(obj, nullptr) << c.name;
        auto* view = obj->GetComponent<NodeView>();
        EXPECT_EQ(spawner.NodeAt(c.at), view) << c.name;
        EXPECT_EQ(&obj->GetTransform().Parent()->GetGameObject(), run.Object("Puzzle"));
        const engine::Vector3 p = obj->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, 2.0f * static_cast<float>(c.at.x)) << c.name;
        EXPECT_FLOAT_EQ(p.y, 2.0f * static_cast<float>(c.at.y)) << c.name;
        const engine::Color expected = c.final ? def.NodeFinalColor
                                       : c.lit ? def.NodeColor
                                               : engine::Color(0.1667f, 0.2627f, 0.3353f, 1.0f);
        // The wave-in has made everything transparent; the colour itself is what the state says.
        ExpectColor(BodyColor(*view).WithAlpha(1.0f), expected, c.name);
        EXPECT_EQ(view->Body() == view->RotorFinal, c.final) << c.name;
    }
    // The final node shows its own body; the cube is switched off.
    EXPECT_FALSE(run.Object("Node 3")->GetComponent<NodeView>()->Rotor->GetGameObject().ActiveSelf());

    // The arc hangs under its node, halfway along its field, stretched to 2 x 2 - 1.
    engine::GameObject* arc = run.Object("Arc 0");
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(&arc->GetTransform().Parent()->GetGameObject(), run.Object("Node 0"));
    EXPECT_FLOAT_EQ(arc->GetTransform().LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(arc->GetTransform().LocalScale().x, 3.0f);
    ExpectColor(arc->GetComponent<View::Items::Colorizer>()->CurrentColor().WithAlpha(1.0f), def.ArcColor,
                "arc");
    EXPECT_EQ(spawner.ArcMap().Count(), 2u) << "registered at both ends";
    View::Items::ArcView* found = nullptr;
    EXPECT_TRUE(spawner.ArcMap().TryGetArc({2, 0}, Core::Data::Direction::Left, found));
    EXPECT_EQ(found, arc->GetComponent<View::Items::ArcView>());

    // Fields: invisible until highlighted, each in the map at both ends.
    ASSERT_NE(run.Object("Field 0"), nullptr);
    EXPECT_EQ(spawner.FieldMap().Fields().size(), 2u * run.Spawner().FieldMap().Count() / 2u);
    for (View::Items::FieldView* field : spawner.FieldMap().Fields())
        EXPECT_FLOAT_EQ(field->GetColorizer()->CurrentColor().a, 0.0f);

    // The lattice: 3 rows x 5 columns of points, row first in the name; each point waits a third
    // of the nodes' travel below its place until its wave-in brings it home.
    engine::GameObject* point = run.Object("GridPoint (2,3)");
    ASSERT_NE(point, nullptr);
    EXPECT_FLOAT_EQ(point->GetTransform().LocalPosition().x, 6.0f);
    EXPECT_NEAR(point->GetTransform().LocalPosition().y, 4.0f - def.WaveInTravel / 3.0f, 1e-4f);
    ASSERT_TRUE(run.StepUntil([&] { return spawner.FinishedSpawn; }));
    EXPECT_NEAR(point->GetTransform().LocalPosition().y, 4.0f, 1e-4f);
    EXPECT_NEAR(point->GetTransform().LocalPosition().z, 0.5f, 1e-4f);
    EXPECT_EQ(spawner.Lattice()->GridPoints().size(), 15u);
    EXPECT_EQ(spawner.Lattice()->HorizontalLines().size(), 3u);
    EXPECT_EQ(spawner.Lattice()->VerticalLines().size(), 5u);

    const auto boards = run.Events("board", "state", "spawned");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0]["level"], 1);
    EXPECT_EQ(boards[0]["nodes"], 4);
}

TEST(BoardScene, NodesWaveInInOrderWithTheirSoundsAndFinishAfterTheLastNode)
{
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    const int n = static_cast<int>(spawner.NodeMap().Count());
    std::vector<engine::Transform*> nodes;
    std::vector<double> started(static_cast<std::size_t>(n), -1.0);
    for (const auto& [pos, view] : spawner.NodeMap())
        nodes.push_back(&view->GetTransform());
    const float away = nodes[0]->LocalPosition().z;
    EXPECT_FLOAT_EQ(away, View::Control::GameDef::Get().WaveInTravel);

    double finishedAt = -1.0;
    run.StepUntil(
        [&]
        {
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (started[i] < 0.0 && nodes[i]->LocalPosition().z < away - 1e-4f) started[i] = run.Now();
            if (finishedAt < 0.0 && spawner.FinishedSpawn) finishedAt = run.Now();
            return finishedAt >= 0.0;
        });
    // Node i leaves its waiting place in the first frame after 1.25 + 0.1 i / n seconds.
    for (int i = 0; i < n; ++i)
    {
        const double due = 1.25 + 0.1 * i / n;
        EXPECT_GE(started[static_cast<std::size_t>(i)], due) << "node " << i;
        EXPECT_LE(started[static_cast<std::size_t>(i)], due + 2 * Dt + 1e-9) << "node " << i;
    }
    // FinishedSpawn only once the last node is home.
    const double lastHome = 1.25 + 0.1 * (n - 1) / n + 1.0;
    EXPECT_GE(finishedAt, lastHome);
    EXPECT_LE(finishedAt, lastHome + 2 * Dt + 1e-9);
    for (engine::Transform* node : nodes)
        EXPECT_NEAR(node->LocalPosition().z, 0.0f, 1e-4f);

    run.Frame();
    // GameStart at the spawn, then one NodeEnter per node as it starts, heard 0.1 s later.
    const auto starts = run.Events("sound", "clip", "GameStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0]["delay"].get<double>(), 1.1, 1e-6);
    EXPECT_NEAR(starts[0]["volume"].get<double>(), 0.4, 1e-6);
    const auto enters = run.Events("sound", "clip", "NodeEnter");
    ASSERT_EQ(enters.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        EXPECT_NEAR(enters[static_cast<std::size_t>(i)]["delay"].get<double>(), 0.1, 1e-6);
        const double heard = enters[static_cast<std::size_t>(i)]["time"].get<double>();
        EXPECT_GE(heard, 1.25 + 0.1 * i / n + 0.1 - 1e-6) << "node " << i;
        EXPECT_LE(heard, 1.25 + 0.1 * i / n + 0.1 + 2 * Dt + 1e-6) << "node " << i;
    }
    EXPECT_EQ(run.Events("board", "state", "ready").size(), 1u);

    // Home, every node shows its colour again at full alpha; the fields stay invisible.
    run.StepFor(0.5);
    for (const auto& [pos, view] : spawner.NodeMap())
        EXPECT_NEAR(BodyColor(*view).a, 1.0f, 1e-4f);
}

TEST(BoardScene, DestroyedBoardLeavesNothingBehind)
{
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    ASSERT_TRUE(run.StepUntil([&] { return spawner.FinishedSpawn; }));
    run.StepUntil([&] { return run.Tweens().Count() <= 1; }, 5.0); // the final node's pulse
    const int nodes = static_cast<int>(spawner.NodeMap().Count());

    spawner.DestroyBoard(true);
    EXPECT_FALSE(spawner.HasBoard());
    EXPECT_EQ(spawner.NodeMap().Count(), 0u);
    EXPECT_EQ(spawner.ArcMap().Count(), 0u);
    EXPECT_EQ(spawner.FieldMap().Count(), 0u);
    const double destroyedAt = run.Now();
    run.Frame();
    EXPECT_EQ(run.Events("sound", "clip", "GameEnd").size(), 1u);

    // The lattice goes after 1.5 s, the nodes (with their fields and arcs) after 3 s.
    ASSERT_TRUE(run.StepUntil([&] { return run.Object("GridPoint (0,0)") == nullptr; }, 3.0));
    EXPECT_NEAR(run.Now() - destroyedAt, 1.5, 2 * Dt + 1e-6);
    EXPECT_NE(run.Object("Node 0"), nullptr);
    ASSERT_TRUE(run.StepUntil([&] { return run.Object("Node 0") == nullptr; }, 3.0));
    EXPECT_NEAR(run.Now() - destroyedAt, 3.0, 2 * Dt + 1e-6);
    EXPECT_EQ(run.Events("sound", "clip", "NodeLeave").size(), static_cast<std::size_t>(nodes));

    EXPECT_EQ(run.Tweens().Count(), 0) << "every tween of the board has ended or gone with it";
    EXPECT_EQ(run.Scene().ObjectCount(), run.BaselineObjects) << "no object of the board is left";

    // A second destroy has nothing to do and says nothing.
    spawner.DestroyBoard(true);
    run.Frame();
    EXPECT_EQ(run.Events("sound", "clip", "GameEnd").size(), 1u);
}

TEST(BoardScene, BoardLeavingDuringItsWaveInStopsTheWaveFirst)
{
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    engine::Transform& node = run.Object("Node 3")->GetTransform();
    run.StepFor(1.5); // every node is on its way home
    spawner.DestroyBoard(false);
    const float leftAt = node.LocalPosition().z;
    ASSERT_GT(leftAt, 0.5f);
    // The wave-in's pull home is gone: the node ends a full wave-out travel beyond where it was.
    run.StepFor(1.0);
    EXPECT_NEAR(node.LocalPosition().z, leftAt + View::Control::GameDef::Get().WaveOutTravel, 1e-3f);
    run.StepFor(2.5);
    EXPECT_FALSE(spawner.FinishedSpawn) << "the last node never arrived";
    EXPECT_EQ(run.Events("sound", "clip", "NodeLeave").size(), 0u) << "sent away without sound";
    EXPECT_EQ(run.Tweens().Count(), 0);
    EXPECT_EQ(run.Scene().ObjectCount(), run.BaselineObjects);
}

TEST(BoardScene, LevelThatDoesNotExistSpawnsNothing)
{
    LevelSceneRun run(999);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    EXPECT_FALSE(spawner.HasBoard());
    EXPECT_EQ(spawner.NodeMap().Count(), 0u);
    EXPECT_EQ(run.Object("Node 0"), nullptr);
    EXPECT_EQ(run.Object("GridPoint (0,0)"), nullptr);
    const auto* director = run.Object("LevelDirector")->GetComponent<app::LevelDirector>();
    ASSERT_NE(director->Puzzle(), nullptr);
    EXPECT_EQ(director->Puzzle()->StartNode(), nullptr) << "an empty board: nothing to play";
    bool logged = false;
    for (const json& e : run.Events("log"))
        logged = logged || e["message"] == "The game board for level 999 is in an invalid format";
    EXPECT_TRUE(logged);
    EXPECT_EQ(run.Events("board", "state", "invalid").size(), 1u);
    spawner.DestroyBoard(true);
    run.StepFor(0.5);
    EXPECT_EQ(run.Events("sound", "clip", "GameEnd").size(), 0u);
}

// The camera's fit once the zoom has run: the tilted board and its margin fill at most the view
// (less where the HUD's corners need room), the board's centre lies at the view's centre, and
// every node's body lands on the screen.
TEST(BoardScene, CameraFramesSmallAndLargeBoardsOnPhoneAndDesktopScreens)
{
    const struct
    {
        int level;
        int width, height;
    } cases[] = {{0, 720, 1280},  {0, 1280, 720}, {14, 720, 1280},
                 {14, 1280, 720}, {14, 360, 640}, {14, 844, 390}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        LevelSceneRun run(c.level, c.width, c.height);
        run.Frame();
        PuzzleSpawner& spawner = run.Spawner();
        ASSERT_TRUE(run.StepUntil([&] { return spawner.FinishedSpawn; }));
        run.StepFor(1.0);
        engine::GameObject* puzzle = run.Object("Puzzle");
        auto* scale = puzzle->GetComponent<View::Game::PuzzleScale>();
        engine::Camera* camera = engine::Camera::Main(run.Scene());
        ASSERT_NE(camera, nullptr);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        const engine::Vector2 need = scale->FramedDimensions() + scale->Margin();
        const float plain = std::max(need.x / (2.0f * aspect), need.y / 2.0f);
        EXPECT_NEAR(camera->OrthographicSize,
                    View::Control::CameraScript::FitZoom(scale->FramedDimensions(), scale->Margin(),
                                                         scale->HeldArcReach()),
                    1e-3f);
        EXPECT_GE(camera->OrthographicSize, plain - 1e-3f);
        // The tilted board of many rows is wider than flat: its far row leans sideways.
        if (c.level == 14)
        {
            EXPECT_GT(scale->FramedDimensions().x, scale->Dimensions.x);
        }
        EXPECT_LE(scale->FramedDimensions().y, scale->Dimensions.y + 1e-4f);

        const engine::Transform& t = puzzle->GetTransform();
        const engine::Vector3 centre = camera->WorldToViewportPoint(
            t.TransformPoint(engine::Vector3(scale->Dimensions.x / 2.0f, scale->Dimensions.y / 2.0f, 0.0f)));
        EXPECT_NEAR(centre.x, 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
        // A node's body: a cube one NodeScaling across, turned with the board.
        const float half = scale->NodeScaling() / 2.0f;
        for (const auto& [pos, view] : spawner.NodeMap())
            for (int corner = 0; corner < 8; ++corner)
            {
                const engine::Vector3 local((corner & 1) ? half : -half, (corner & 2) ? half : -half,
                                            (corner & 4) ? half : -half);
                const engine::Vector3 v =
                    camera->WorldToViewportPoint(view->GetTransform().Position() + t.Rotation() * local);
                EXPECT_GT(v.x, 0.0f) << pos.x << "," << pos.y;
                EXPECT_LT(v.x, 1.0f) << pos.x << "," << pos.y;
                EXPECT_GT(v.y, 0.0f) << pos.x << "," << pos.y;
                EXPECT_LT(v.y, 1.0f) << pos.x << "," << pos.y;
            }
    }
}

TEST(BoardScene, ScreenWithoutAreaKeepsTheZoom)
{
    LevelSceneRun run(0);
    run.Frame();
    engine::Camera* camera = engine::Camera::Main(run.Scene());
    const float before = camera->OrthographicSize;
    for (engine::Screen screen :
         {engine::Screen{0, 0, 160.0f}, engine::Screen{0, 1280, 160.0f}, engine::Screen{720, 0, 160.0f}})
    {
        camera->SetScreen(screen);
        EXPECT_FLOAT_EQ(View::Control::CameraScript::CameraZoomToFit({8, 0}, {2, 3}, {1, 1}), before);
    }
}

// Lattices of every shape, made on a puzzle object of their own.
TEST(BoardScene, LatticeShapesAndTheCapOnItsSize)
{
    LevelSceneRun run(std::nullopt);
    run.Frame();
    engine::GameObject& puzzle = View::Templates::BuildPuzzleObject(run.Scene(), nullptr, "Probe");
    auto* lattice = puzzle.GetComponentInChildren<View::Game::LatticeView>();
    ASSERT_NE(lattice, nullptr);
    const struct
    {
        std::int64_t h, v;
        std::size_t horizontal, vertical, points;
    } cases[] = {
        {1, 1, 0, 0, 1},  // one node
        {1, 5, 1, 0, 5},  // one row high: no vertical lines
        {4, 1, 0, 1, 4},  // one column wide: no horizontal lines
        {3, 4, 3, 4, 12}, //
        {50, 50, 50, 50, 2500},
        {51, 50, 0, 0, 0}, // above the cap: nothing, with a warning
        {std::int64_t{1} << 31, std::int64_t{1} << 31, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.h) + " x " + std::to_string(c.v));
        lattice->Init(c.h, c.v, 2.0f, 1.0f, 1.0f);
        EXPECT_EQ(lattice->HorizontalLines().size(), c.horizontal);
        EXPECT_EQ(lattice->VerticalLines().size(), c.vertical);
        EXPECT_EQ(lattice->GridPoints().size(), c.points);
        lattice->DestroyGrid();
        run.StepFor(1.6);
    }
    bool warned = false;
    for (const json& e : run.Events("log"))
        warned = warned || (e["level"] == "warning" &&
                            e["message"].get<std::string>().find("too large") != std::string::npos);
    EXPECT_TRUE(warned);
}

TEST(BoardScene, FramingOfABoardOfOneNode)
{
    LevelSceneRun run(std::nullopt);
    run.Frame();
    engine::GameObject& puzzle = View::Templates::BuildPuzzleObject(run.Scene(), nullptr, "Probe");
    auto* scale = puzzle.GetComponent<View::Game::PuzzleScale>();
    scale->Init({0, 0}, {0, 0});
    EXPECT_EQ(scale->Dimensions, engine::Vector2(0.0f));
    EXPECT_EQ(puzzle.GetTransform().LocalPosition(), engine::Vector3(0.0f));
    EXPECT_TRUE(std::isfinite(
        View::Control::CameraScript::CameraZoomToFit(scale->Dimensions, scale->Margin(), {1, 1})));
    // A second framing of another size slides the board to its new centring: the offset is
    // taken along the tilted board, so that its centre, grid (1.5, 1), lands on the first
    // position.
    scale->Init({0, 0}, {3, 2});
    EXPECT_EQ(scale->Dimensions, engine::Vector2(6.0f, 4.0f));
    EXPECT_EQ(scale->Offset, engine::Vector2(-3.0f, -2.0f));
    run.StepFor(1.1);
    const engine::Vector3 framed =
        puzzle.GetTransform().LocalRotation() * engine::Vector3(-3.0f, -2.0f, 0.0f);
    EXPECT_NEAR(puzzle.GetTransform().LocalPosition().x, framed.x, 1e-4f);
    EXPECT_NEAR(puzzle.GetTransform().LocalPosition().y, framed.y, 1e-4f);
    EXPECT_NEAR(puzzle.GetTransform().LocalPosition().z, framed.z, 1e-4f);
    const engine::Vector3 centre = puzzle.GetTransform().TransformPoint({3.0f, 2.0f, 0.0f});
    EXPECT_NEAR(glm::length(centre), 0.0f, 1e-4f);
}

// The framing without a tilt is the plain shift: the board's corner node at the first position
// + Offset, and the camera fits the flat size.
TEST(BoardScene, FramingWithoutATiltShiftsByTheOffset)
{
    LevelSceneRun run(std::nullopt);
    run.Frame();
    View::Control::GameDef* def = run.Scene().Find("GameDef")->GetComponent<View::Control::GameDef>();
    ASSERT_NE(def, nullptr);
    def->BoardRotation = engine::Vector3(0.0f);
    engine::GameObject& puzzle = View::Templates::BuildPuzzleObject(run.Scene(), nullptr, "Probe");
    puzzle.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    auto* scale = puzzle.GetComponent<View::Game::PuzzleScale>();
    scale->Init({0, 0}, {3, 2});
    EXPECT_EQ(scale->InitialPosition, engine::Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_NEAR(glm::length(puzzle.GetTransform().LocalPosition() - engine::Vector3(-2.0f, 0.0f, 0.0f)), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::length(scale->FramedDimensions() - scale->Dimensions), 0.0f, 1e-5f);
}

TEST(BoardScene, FieldHighlightPulsesAndStopsWithoutLeavingItsEmissionPulse)
{
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    ASSERT_TRUE(run.StepUntil([&] { return spawner.FinishedSpawn; }));
    View::Items::FieldView* field = spawner.FieldMap().Fields().front();
    const engine::Vector3 placed = field->GetTransform().LocalScale();
    field->Highlight(true);
    const int emission = field->EmissionPulseId();
    EXPECT_TRUE(run.Tweens().IsTweening(emission));
    run.StepFor(0.6);
    EXPECT_NEAR(field->GetColorizer()->CurrentColor().a, View::Control::GameDef::Get().FieldColor.a + 0.1f,
                1e-3f);
    field->Highlight(false);
    EXPECT_FALSE(run.Tweens().IsTweening(emission));
    run.StepFor(0.5);
    EXPECT_NEAR(field->GetColorizer()->CurrentColor().a, 0.0f, 1e-4f);
    EXPECT_EQ(field->GetTransform().LocalScale(), placed);

    // A field that goes while it pulses takes its emission pulse with it.
    field->Highlight(true);
    const int pulse = field->EmissionPulseId();
    spawner.DestroyBoard(false);
    run.StepFor(3.1);
    EXPECT_FALSE(run.Tweens().IsTweening(pulse));
}

TEST(BoardScene, NodeAndArcColoursAtTheEndOfTheirTransitions)
{
    LevelSceneRun run(1);
    run.Frame();
    PuzzleSpawner& spawner = run.Spawner();
    ASSERT_TRUE(run.StepUntil([&] { return spawner.FinishedSpawn; }));
    run.StepFor(0.5);
    const View::Control::GameDef& def = View::Control::GameDef::Get();
    NodeView* dark = spawner.NodeAt({4, 0});
    dark->Highlight(true);
    run.StepFor(0.5);
    ExpectColor(BodyColor(*dark), def.NodeColor, "lit node");
    dark->Highlight(false);
    run.StepFor(0.5);
    ExpectColor(BodyColor(*dark), {0.1667f, 0.2627f, 0.3353f, 1.0f}, "dark node");

    NodeView* final = spawner.NodeAt({4, 2});
    final->Highlight(false);
    run.StepFor(0.5);
    ExpectColor(BodyColor(*final), def.NodeFinalColor, "the final node never darkens");

    View::Items::ArcView* arc = spawner.ArcMap().Arcs().front();
    arc->Highlight(false);
    run.StepFor(0.5);
    ExpectColor(arc->GetColorizer()->CurrentColor(), {0.3039f, 0.3569f, 0.3549f, 1.0f}, "dark arc");
    arc->Highlight(true);
    run.StepFor(0.5);
    ExpectColor(arc->GetColorizer()->CurrentColor(), def.ArcColor, "lit arc");

    // The final node's spin turns the body that is shown.
    const engine::Quaternion before = final->RotorFinal->LocalRotation();
    final->WinAnimation(Core::Data::Direction::Up);
    run.StepFor(0.4);
    EXPECT_NE(final->RotorFinal->LocalRotation(), before);
}

// Something that sends the level's board away when it goes, as a director does.
class BoardCloser : public engine::Component
{
public:
    engine::Handle<PuzzleSpawner> Spawner;

protected:
    void OnDestroy() override
    {
        if (PuzzleSpawner* spawner = Spawner.Get()) spawner->DestroyBoard(true);
    }
};

// A board that goes with its scene is not sent away: no wave-out or farewell sound starts on
// views that are being destroyed, and nothing asks for a tuning record that may already be gone.
TEST(BoardScene, ClosingTheSceneStartsNoAnimationAndWarnsOfNothing)
{
    const auto problems = [](engine::LogCapture& capture)
    {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : capture.Take())
            if (e.Level != engine::LogLevel::Info) out.push_back(e.Message);
        return out;
    };
    {
        // A scene change: every object goes, and with it every tween (the director, last among
        // the roots, finds the puzzle object already gone).
        LevelSceneRun run(1);
        ASSERT_TRUE(run.StepUntil([&run] { return run.Spawner().FinishedSpawn; }));
        engine::LogCapture capture;
        run.Scene().UnloadScene();
        EXPECT_EQ(run.Tweens().Count(), 0);
        EXPECT_EQ(problems(capture), std::vector<std::string>{});
    }
    {
        // Quitting, with something that sends the board away going after the tuning record and
        // before the board's own views.
        LevelSceneRun run(1);
        ASSERT_TRUE(run.StepUntil([&run] { return run.Spawner().FinishedSpawn; }));
        engine::GameObject& closer = run.Scene().CreateGameObject("BoardCloser");
        closer.AddComponent<BoardCloser>().Spawner = &run.Spawner();
        closer.GetTransform().SetSiblingIndex(run.Object("GameDef")->GetTransform().GetSiblingIndex() + 1);
        const std::size_t sounds = run.Events("sound").size();
        engine::LogCapture capture;
        run.Scene().DestroyAll();
        EXPECT_EQ(run.Events("sound").size(), sounds) << "no farewell sound";
        EXPECT_EQ(problems(capture), std::vector<std::string>{});
        run.Close();
        EXPECT_EQ(problems(capture), std::vector<std::string>{});
    }
}

} // namespace
