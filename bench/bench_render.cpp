// The renderer on the demo scene scaled up to 3 000 boxes, drawn offscreen at 720 x 1280 through
// EGL (Mesa's llvmpipe on machines without a GPU). Two figures per frame:
//   BM_DemoFrameCpu   the CPU work outside GL: the engine's frame (3 000 spinning boxes), the
//                     walk of the scene into a draw list, and the renderer's sort and packing;
//   BM_DemoFrameFull  the same plus submitting the draws and waiting for the picture (glFinish),
//                     i.e. the whole frame time.
// Run with LP_NUM_THREADS=2 (and taskset -c 0,1) to see a 2-core machine.
#include "demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

constexpr int W = 720;
constexpr int H = 1280;
constexpr int Boxes = 3000;

// Turns its box a little every frame, as the demo's boxes do.
class Spinner : public engine::Component
{
public:
    explicit Spinner(float speed) : _speed(speed) {}
    void Update() override { GetTransform().Rotate(engine::Vector3(0.3f, 1.0f, 0.0f), _speed); }

private:
    float _speed;
};

// The demo scene plus a tilted 60 x 50 lattice of small lit boxes behind it.
void BuildScaledDemo(engine::Engine& engine)
{
    demo::BuildDemoScene(engine);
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

struct Fixture
{
    Fixture()
    {
        std::string error, warning;
        if (!context.Create(&error) || !target.Create(W, H, &error) ||
            !renderer.Create(std::string(QUORLET_BENCH_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0, &error,
                             &warning))
            throw std::runtime_error(error);
        engine::RunOptions options;
        options.DataDir =
            std::filesystem::temp_directory_path() / ("quorlet-bench-render-" + std::to_string(::getpid()));
        options.AssetsDir = QUORLET_BENCH_ASSETS;
        options.Width = W;
        options.Height = H;
        runtime = std::make_unique<engine::Runtime>(options, nullptr);
        runtime->GetInput().SetScreen(engine::Screen{W, H, 160.0f});
        runtime->Load(BuildScaledDemo);
        dir = options.DataDir;
    }
    ~Fixture()
    {
        runtime->Shutdown();
        runtime.reset();
        std::filesystem::remove_all(dir);
    }

    void CpuHalf()
    {
        runtime->Frame(1.0 / 60.0);
        platform::gl::SceneDrawList::Build(runtime->GetEngine().GetScene(), &runtime->App().Labels(), W, H,
                                           list);
        renderer.Prepare(list);
    }

    platform::desktop::EglOffscreen context;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;
    platform::gl::DrawList list;
    std::filesystem::path dir;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_DemoFrameCpu(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.CpuHalf();
    state.counters["meshes"] = static_cast<double>(f.list.meshes.size());
}

void BM_DemoFrameFull(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        f.CpuHalf();
        f.target.Bind();
        f.renderer.Submit(W, H);
        glFinish();
    }
    state.counters["draws"] = f.renderer.Stats().drawCalls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DemoFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameFull)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
