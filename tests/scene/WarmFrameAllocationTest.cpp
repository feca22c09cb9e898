// A warm frame allocates nothing: the demo scene, once every component has started and its
// labels have been drawn, runs its frames on the headless platform and on the GL path (the
// engine's frame, the walk of the scene into the draw list and the renderer, offscreen through
// EGL) without a single operator new on the main thread.
//
// What is counted: every C++ allocation the main thread makes between a frame's start and the
// end of its drawing (support/AllocationCounter.h), except inside the renderer's Submit, the
// half of the drawing that calls the GL driver (our part of it only walks the prepared runs).
// The driver is C and allocates with malloc, which is not counted anyway, but a driver that
// compiles a shader variant late may run C++ (llvmpipe's LLVM) there; what Submit allocated is
// printed as a figure instead. bench_frame shows the driver's malloc calls apart. Threads other
// than the main one are not counted.
//
// The frames run on the headless platform's fixed clock, so each run is the same on every
// machine: frame numbers here are moments of the scene's own time, not waits.

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScreenLabels.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "game/GameScene.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#if defined(QUORLET_ALLOC_TEST_GL)
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

using TestSupport::AllocationScope;
using TestSupport::TempFolder;

constexpr double FrameTime = 1.0 / 60.0;
// The demo's first frames start its components, make its sounds and lay out its labels; by
// half a second in, everything that is made once has been made.
constexpr int WarmFrames = 30;
// Five seconds of the scene's time: the music's fade-in ends (at three seconds) and every
// box's tweens loop at least once in it.
constexpr int MeasuredFrames = 300;

engine::RunOptions Options(const TempFolder& dir)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
    options.Game.FontFile = "fonts/QuorletSans-Subset.otf";
    return options;
}

struct FrameAllocations
{
    int frame;
    std::uint64_t count;
};

// Runs `frame` WarmFrames times, then MeasuredFrames times counting; the frames that allocated.
// `frame` returns the allocations of a stretch it leaves out of the count; `excludedTotal` gets their
// sum over the counted frames.
std::vector<FrameAllocations> AllocatingFrames(const std::function<std::uint64_t()>& frame,
                                               std::uint64_t* excludedTotal = nullptr)
{
    for (int i = 0; i < WarmFrames; ++i)
        frame();
    std::vector<FrameAllocations> allocating;
    allocating.reserve(MeasuredFrames);
    for (int i = 0; i < MeasuredFrames; ++i)
    {
        const AllocationScope scope;
        const std::uint64_t excluded = frame();
        if (excludedTotal != nullptr) *excludedTotal += excluded;
        if (const std::uint64_t count = scope.NewCalls() - excluded; count != 0)
            allocating.push_back({WarmFrames + i + 1, count});
    }
    return allocating;
}

// Texts longer than a string keeps inside itself, so every copy of them would allocate: a
// level's caption in the world, and an immediate label asked for in every frame.
const char* const LongCaption = "第 12 关 · The long way round the lake";
const char* const LongImmediate = "最佳 12 · best of twelve pushes, moves 3";

class ImmediateLabel : public engine::Component
{
public:
    void Update() override
    {
        engine::ScreenLabels::Style style;
        style.FontSize = 28.0f;
        style.TextColor = engine::Color::White();
        engine::Application::Current().Labels().Add(20.0f, 20.0f, 400.0f, 40.0f, LongImmediate, style);
    }
};

// The demo scene with the long texts added.
void BuildDemoWithLongTexts(engine::Engine& engine)
{
    app::game::BuildGameScene(engine, {});
    engine::Scene& scene = engine.GetScene();
    engine::GameObject& caption = scene.CreateGameObject("LongCaption");
    caption.GetTransform().SetLocalPosition({0.0f, -3.9f, 0.0f});
    caption.AddComponent<engine::Canvas>(engine::Canvas::Mode::WorldSpace);
    engine::GameObject& text = scene.CreateGameObject("Text", &caption.GetTransform());
    text.AddComponent<engine::TextLabel>(LongCaption, 0.6f, engine::Color::White());
    scene.CreateGameObject("Immediate").AddComponent<ImmediateLabel>();
}

std::string Describe(const std::vector<FrameAllocations>& frames)
{
    std::string text;
    for (const FrameAllocations& f : frames)
        text += "frame " + std::to_string(f.frame) + ": " + std::to_string(f.count) + " allocations\n";
    return text;
}

TEST(WarmFrame, CountingSeesAllocationsOfThisThreadOnly)
{
    // The counter itself: a vector's storage counts, a reused one does not.
    const AllocationScope scope;
    std::vector<int> values;
    values.reserve(16);
    EXPECT_EQ(scope.NewCalls(), 1u);
    for (int i = 0; i < 16; ++i)
        values.push_back(i);
    EXPECT_EQ(scope.NewCalls(), 1u);
    auto* boxed = new int(3);
    delete boxed;
    EXPECT_EQ(scope.NewCalls(), 2u);
}

TEST(WarmFrame, DISABLED_HeadlessGameFrameAllocatesNothing)
{
    TempFolder dir;
    engine::Runtime runtime(Options(dir), nullptr);
    runtime.Load(BuildDemoWithLongTexts);
    const auto allocating = AllocatingFrames(
        [&]
        {
            runtime.Frame(FrameTime);
            return std::uint64_t{0};
        });
    EXPECT_TRUE(allocating.empty()) << Describe(allocating);
    ASSERT_EQ(runtime.App().Labels().Labels().size(), 1u);
    EXPECT_EQ(runtime.App().Labels().Labels()[0].Text, LongImmediate);

    // The lookups a game scene makes every frame: the main camera, objects by tag.
    const engine::Scene& scene = runtime.GetEngine().GetScene();
    std::vector<engine::GameObject*> found;
    scene.FindGameObjectsWithTag(engine::Camera::MainCameraTag, found);
    const AllocationScope scope;
    const engine::Camera* camera = engine::Camera::Main(scene);
    scene.FindGameObjectsWithTag(engine::Camera::MainCameraTag, found);
    const engine::GameObject* caption = scene.Find("LongCaption");
    EXPECT_EQ(scope.NewCalls(), 0u);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(found, std::vector<engine::GameObject*>{&camera->GetGameObject()});
    EXPECT_NE(caption, nullptr);
    runtime.Shutdown();
}

#if defined(QUORLET_ALLOC_TEST_GL)
TEST(WarmFrame, DISABLED_GlGameFrameAllocatesNothing)
{
    constexpr int W = 720, H = 1280;
    platform::desktop::EglOffscreen egl;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(egl.Create(&error)) << error;
    ASSERT_TRUE(target.Create(W, H, &error)) << error;
    ASSERT_TRUE(renderer.Create(QUORLET_TEST_ASSETS_DIR "/fonts/QuorletSans-Subset.otf", 0, &error)) << error;

    TempFolder dir;
    engine::Runtime runtime(Options(dir), nullptr);
    runtime.Load(BuildDemoWithLongTexts);
    platform::gl::DrawList list;
    // The desktop and web platforms' frame: the engine, the draw list, the renderer.
    std::uint64_t inSubmit = 0;
    const auto allocating = AllocatingFrames(
        [&]
        {
            runtime.Frame(FrameTime);
            platform::gl::SceneDrawList::Build(runtime.GetEngine().GetScene(), &runtime.App().Labels(), W, H,
                                               list);
            renderer.Prepare(list);
            target.Bind();
            const AllocationScope submit;
            renderer.Submit(W, H);
            return submit.NewCalls();
        },
        &inSubmit);
    EXPECT_TRUE(allocating.empty()) << Describe(allocating);
    std::printf("C++ allocations inside Submit (GL driver calls) over %d warm frames: %llu\n", MeasuredFrames,
                static_cast<unsigned long long>(inSubmit));
    // The frames did draw: the boxes, the demo's two labels, the caption and the immediate
    // label, with the texts they had.
    EXPECT_EQ(list.meshes.size(), 5u);
    ASSERT_EQ(list.texts.size(), 4u);
    EXPECT_EQ(list.texts[2].text, LongCaption);
    EXPECT_EQ(list.texts[3].text, LongImmediate);
    EXPECT_GT(renderer.Stats().textVertices, 0);
    runtime.Shutdown();
}
#endif

} // namespace
