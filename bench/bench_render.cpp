// The renderer drawn offscreen at 720 x 1280 through EGL (Mesa's llvmpipe on machines without a
// GPU), on two scenes:
//   BM_GameFrameCpu    the game scene (a board in play, the heads-up display and buttons) with
//                      3 000 spinning boxes behind it, CPU work outside GL only: the engine's
//                      frame, the walk of the scene into a draw list, and the renderer's culling,
//                      sort and packing;
//   BM_GameFrameFull   the same plus submitting the draws and waiting for the picture (glFinish),
//                      i.e. the whole frame time;
//   BM_LevelList60Cpu  the level list: the boards of 60 levels (the shipped pack's layouts, over
//                      and over) stood one under the other, each with its tilted lattice and
//                      caption, the camera framing one board as the list does; CPU half only;
//   BM_LevelList60     the same, whole frame. The list scrolls a little every frame so that the
//                      boards at the screen's edges come and go.
// Run with LP_NUM_THREADS=2 (and taskset -c 0,1) to see a 2-core machine.
#include "core/builders/GameBoardBuilder.h"
#include "core/data/DirectionExtensions.h"
#include "core/format/LevelParser.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "support/NewRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int W = 720;
constexpr int H = 1280;
constexpr int Boxes = 3000;

// Turns its box a little every frame.
class Spinner : public engine::Component
{
public:
    explicit Spinner(float speed) : _speed(speed) {}
    void Update() override { GetTransform().Rotate(engine::Vector3(0.3f, 1.0f, 0.0f), _speed); }

private:
    float _speed;
};

// The game scene plus a tilted 60 x 50 lattice of small lit boxes behind its board.
void BuildScaledGame(engine::Engine& engine)
{
    app::game::BuildGameScene(engine);
    engine::Scene& scene = engine.GetScene();
    engine::GameObject& lattice = scene.CreateGameObject("Lattice");
    lattice.GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    lattice.GetTransform().SetLocalRotation(engine::Euler(24.0f, 12.0f, 0.0f));
    for (int i = 0; i < Boxes; ++i)
    {
        engine::GameObject& box = scene.CreateGameObject("Box", &lattice.GetTransform());
        const float x = static_cast<float>(i % 60) * 0.16f - 4.8f;
        const float y = static_cast<float>(i / 60) * 0.22f - 5.5f;
        box.GetTransform().SetLocalPosition({x, y, 0.0f});
        box.GetTransform().SetLocalScale(engine::Vector3(0.11f));
        auto& renderer = box.AddComponent<engine::MeshRenderer>(i % 2 ? engine::MeshKind::BevelledBox
                                                                      : engine::MeshKind::Box);
        renderer.GetMaterial()->SetColor(engine::Color(0.3f + 0.5f * (i % 7) / 7.0f, 0.5f, 0.8f, 1.0f));
        box.AddComponent<Spinner>(1.0f + static_cast<float>(i % 5));
    }
}

// The level list, laid out as the game's list lays it out: grid step 2, node width 1, boards
// turned by (24, 12, 0) degrees, bands of half-height 1.5 + size.y along the list, the camera's
// orthographic size fitted so that a board and its margin fill 90 % of the width or half the height.
constexpr int ListLevels = 60;
constexpr float Step = 2.0f;
constexpr float NodeWidth = 1.0f;
constexpr float GridLineScale = 0.15f;
constexpr float GridPointScale = 0.2f;

engine::Material& Paint(engine::GameObject& object, engine::MeshKind kind, engine::Color colour)
{
    auto& renderer = object.AddComponent<engine::MeshRenderer>(kind);
    renderer.GetMaterial()->SetColor(colour);
    return *renderer.GetMaterial();
}

// One board under `puzzle`, from a shipped level: node bodies, fields and arcs hanging under
// their origin nodes, the lattice of lines and points behind, the caption above.
void BuildBoard(engine::Scene& scene, engine::GameObject& puzzle, const Core::Game::GameBoard& board,
                int index)
{
    using Core::Data::DirectionExtensions;
    const Core::Data::Point size = board.Size();
    std::unordered_map<Core::Data::Point, engine::GameObject*> nodes;
    for (const Core::Items::Node* node : board.Nodes())
    {
        engine::GameObject& view = scene.CreateGameObject("Node", &puzzle.GetTransform());
        const Core::Data::Point p = node->Position();
        view.GetTransform().SetLocalPosition(
            {static_cast<float>(p.x) * Step, static_cast<float>(p.y) * Step, 0.0f});
        view.GetTransform().SetLocalScale(engine::Vector3(NodeWidth));
        Paint(view, engine::MeshKind::BevelledBox, engine::Color(0.93f, 0.55f, 0.25f, 1.0f));
        nodes[p] = &view;
    }
    const auto hang =
        [&](const auto& item, engine::MeshKind kind, engine::Vector3 thickness, engine::Color colour)
    {
        const float length = static_cast<float>(item.Length());
        engine::GameObject& view = scene.CreateGameObject("Item", &nodes.at(item.Position())->GetTransform());
        view.GetTransform().SetLocalPosition(DirectionExtensions::Vector(item.Direction()) * length * 0.5f *
                                             Step);
        view.GetTransform().SetLocalRotation(DirectionExtensions::Rotation(item.Direction()));
        view.GetTransform().SetLocalScale(
            engine::Vector3(Step * length - NodeWidth, thickness.y, thickness.z));
        if (kind == engine::MeshKind::Cylinder)
        {
            // The cylinder stands along y; the arc's long axis is x.
            engine::GameObject& body = scene.CreateGameObject("Body", &view.GetTransform());
            body.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            Paint(body, kind, colour);
        }
        else
        {
            Paint(view, kind, colour);
        }
    };
    for (const Core::Items::Field* field : board.Fields())
        hang(*field, engine::MeshKind::Line, {1.0f, 0.08f, 0.08f}, engine::Color(0.6f, 0.6f, 0.7f, 1.0f));
    for (const Core::Items::Arc* arc : board.Arcs())
        hang(*arc, engine::MeshKind::Cylinder, {1.0f, 0.35f, 0.35f}, engine::Color(0.3f, 0.75f, 0.95f, 1.0f));

    // The lattice, half transparent as it is once it has appeared.
    engine::GameObject& lattice = scene.CreateGameObject("Lattice", &puzzle.GetTransform());
    const int rows = size.y + 1, columns = size.x + 1;
    const engine::Color latticeColour(0.8f, 0.85f, 1.0f, 0.35f);
    const auto line = [&](engine::Vector3 at, engine::Vector3 scale)
    {
        engine::GameObject& l = scene.CreateGameObject("GridLine", &lattice.GetTransform());
        l.GetTransform().SetLocalPosition(at);
        l.GetTransform().SetLocalScale(scale);
        Paint(l, engine::MeshKind::Line, latticeColour);
    };
    const float across = static_cast<float>(columns - 1) * Step, up = static_cast<float>(rows - 1) * Step;
    if (columns >= 2)
        for (int i = 0; i < rows; ++i)
            line({across / 2, static_cast<float>(i) * Step, 0.5f},
                 {across * NodeWidth - GridPointScale, GridLineScale, GridLineScale});
    if (rows >= 2)
        for (int j = 0; j < columns; ++j)
            line({static_cast<float>(j) * Step, up / 2, 0.5f},
                 {GridLineScale, up * NodeWidth - GridPointScale, GridLineScale});
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            engine::GameObject& point = scene.CreateGameObject("GridPoint", &lattice.GetTransform());
            point.GetTransform().SetLocalPosition(
                {static_cast<float>(j) * Step, static_cast<float>(i) * Step, 0.5f});
            point.GetTransform().SetLocalScale(engine::Vector3(GridPointScale));
            Paint(point, engine::MeshKind::Sphere, latticeColour);
        }

    engine::GameObject& caption = scene.CreateGameObject("Caption", &puzzle.GetTransform());
    caption.GetTransform().SetLocalPosition({across / 2, up + 1.6f, 0.0f});
    caption.AddComponent<engine::TextLabel>("第 " + std::to_string(index + 1) + " 关", 0.8f);
}

// Moves the list object along, as a slow drag does, bouncing between the first and last boards.
class ListDrift : public engine::Component
{
public:
    ListDrift(float bottom, float top) : _bottom(bottom), _top(top) {}
    void Update() override
    {
        engine::Vector3 p = GetTransform().LocalPosition();
        p.y += _speed;
        if (p.y > _top || p.y < _bottom) _speed = -_speed;
        GetTransform().SetLocalPosition(p);
    }

private:
    float _bottom, _top, _speed = 0.35f;
};

void BuildLevelList(engine::Engine& engine)
{
    const auto read = Core::Game::LevelParser::ReadLevelPackFile(std::string(QUORLET_BENCH_ASSETS) +
                                                                 "/Levels/BeginnerLevels.yaml");
    if (!read) throw std::runtime_error("the shipped levels: " + read.Error());
    std::vector<std::unique_ptr<Core::Game::GameBoard>> boards;
    for (const Core::Game::Level& level : read->Levels())
        if (auto board = Core::Builders::GameBoardBuilder::BuildBoard(level))
            boards.push_back(std::move(board));
    if (boards.empty()) throw std::runtime_error("the shipped levels build no board");

    engine::Scene& scene = engine.GetScene();
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.BackgroundColor = engine::Color(0.08f, 0.09f, 0.14f, 1.0f);

    engine::GameObject& list = scene.CreateGameObject("ScrollView");
    float offset = 0.0f, zoom = 0.0f, middle = 0.0f;
    for (int i = 0; i < ListLevels; ++i)
    {
        const Core::Game::GameBoard& board = *boards[static_cast<std::size_t>(i) % boards.size()];
        const glm::vec2 dimensions = glm::vec2(board.Size().x, board.Size().y) * Step;
        const float h = 1.5f + dimensions.y / 2 * Step * 0.5f;
        offset += h;
        engine::GameObject& puzzle = scene.CreateGameObject("PuzzleGame", &list.GetTransform());
        puzzle.GetTransform().SetLocalPosition({-dimensions.x / 2, -offset - dimensions.y / 2, 0.0f});
        puzzle.GetTransform().SetLocalEulerAngles({24.0f, 12.0f, 0.0f});
        BuildBoard(scene, puzzle, board, i);
        if (i == ListLevels / 2)
        {
            // The zoom that frames this board: margin 2 node widths across, 3 up and down.
            const float aspect = static_cast<float>(W) / static_cast<float>(H);
            zoom = std::max((dimensions.y + 3.0f * NodeWidth) / 0.5f / 2.0f,
                            (dimensions.x + 2.0f * NodeWidth) / 0.9f / (2.0f * aspect));
            middle = offset;
        }
        offset += h;
    }
    camera.OrthographicSize = zoom;
    list.GetTransform().SetLocalPosition({0.0f, middle, 0.0f});
    // Drift over a few boards around the middle one.
    list.AddComponent<ListDrift>(middle - 25.0f, middle + 25.0f);
}

// One GL context, target and renderer for every benchmark; one scene at a time.
struct Fixture
{
    Fixture()
    {
        Base::Failure failure = context.Create();
        if (!failure) failure = target.Create(W, H);
        if (!failure)
            failure = renderer.Create(std::string(QUORLET_BENCH_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0);
        if (failure) throw std::runtime_error(*failure);
    }
    ~Fixture() { Unload(); }

    void Load(void (*build)(engine::Engine&))
    {
        if (build == loaded) return;
        Unload();
        engine::RunOptions options;
        options.DataDir =
            std::filesystem::temp_directory_path() / ("quorlet-bench-render-" + std::to_string(::getpid()));
        options.AssetsDir = QUORLET_BENCH_ASSETS;
        options.Width = W;
        options.Height = H;
        runtime = TestSupport::NewRuntime(options, nullptr);
        runtime->GetInput().SetScreen(engine::Screen{W, H, 160.0f});
        runtime->Load(build);
        dir = options.DataDir;
        loaded = build;
    }

    void Unload()
    {
        if (!runtime) return;
        runtime->Shutdown();
        runtime.reset();
        std::filesystem::remove_all(dir);
        loaded = nullptr;
    }

    void CpuHalf()
    {
        runtime->Frame(1.0 / 60.0);
        platform::gl::SceneDrawList::Build(runtime->GetEngine().GetScene(), &runtime->App().Labels(), W, H,
                                           list);
        renderer.Prepare(list);
    }

    void FullFrame()
    {
        CpuHalf();
        target.Bind();
        renderer.Submit(W, H);
        glFinish();
    }

    void Report(benchmark::State& state) const
    {
        state.counters["meshes"] = static_cast<double>(list.meshes.size());
        state.counters["drawn"] = renderer.Stats().meshInstances;
        state.counters["draws"] = renderer.Stats().drawCalls;
        state.counters["coarse"] = renderer.Stats().coarse;
    }

    platform::desktop::EglOffscreen context;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;
    void (*loaded)(engine::Engine&) = nullptr;
    platform::gl::DrawList list;
    std::filesystem::path dir;
};

bool sharedMade = false;

Fixture& Shared()
{
    static Fixture fixture;
    sharedMade = true;
    return fixture;
}

// One benchmark body: the CPU half alone, or the full frame with its rate reported as fps.
void Run(benchmark::State& state, void (*build)(engine::Engine&), bool full)
{
    Fixture& f = Shared();
    f.Load(build);
    for (auto _ : state)
    {
        if (full)
            f.FullFrame();
        else
            f.CpuHalf();
    }
    f.Report(state);
    if (full)
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameFrameCpu(benchmark::State& state)
{
    Run(state, BuildScaledGame, false);
}
void BM_GameFrameFull(benchmark::State& state)
{
    Run(state, BuildScaledGame, true);
}
void BM_LevelList60Cpu(benchmark::State& state)
{
    Run(state, BuildLevelList, false);
}
void BM_LevelList60(benchmark::State& state)
{
    Run(state, BuildLevelList, true);
}

BENCHMARK(BM_GameFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameFrameFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelList60Cpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelList60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The runtime is let go before static teardown: the log's registry of captures is a static of its
// own and may already be gone by the time the shared fixture's destructor would run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (sharedMade) Shared().Unload();
    return 0;
}
