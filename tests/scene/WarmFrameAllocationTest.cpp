// A warm frame allocates nothing: the game scene, once its board has been built and has come to
// rest, runs its frames on the headless platform and on the GL path (the engine's frame, the
// walk of the scene into the draw list and the renderer, offscreen through EGL) without a single
// operator new on the main thread: at rest in play mode, at rest in list mode, and in the frames
// of a move between the moments the move itself acts.
//
// What is counted: every C++ allocation the main thread makes between a frame's start and the
// end of its drawing (support/AllocationCounter.h), except inside the renderer's Submit, the
// half of the drawing that calls the GL driver (our part of it only walks the prepared runs).
// The driver is C and allocates with malloc, which is not counted anyway, but a driver that
// compiles a shader variant late may run C++ (llvmpipe's LLVM) there; what Submit allocated is
// printed as a figure instead. bench_frame shows the driver's malloc calls apart. Threads other
// than the main one (the level-pack writer, the audio mixer) are not counted.
//
// A move acts in a few frames of its own: the frame its swipe completes in (the move is played,
// its tweens start, the level is saved) and the frames where one of its animations ends and
// starts the next step. Those are the move's, not a warm frame's: a frame in which a tween was
// started or a save was begun may allocate, and its count is printed; every other frame of the
// move, the pointer's way across the screen included, must allocate nothing.
//
// Set QUORLET_ALLOC_TRACE=1 to have every counted allocation print its size and stack.
//
// The frames run on the headless platform's fixed clock and the tests wait for the game's own
// state (the board at rest, the list's mode), so each run is the same on every machine: frame
// counts here are moments of the scene's own time, not waits.

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScreenLabels.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "game/GameScene.h"
#include "support/AllocationCounter.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"
#include "view/list/ScrollView.h"

#if defined(QUORLET_ALLOC_TEST_GL)
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#else
#include <execinfo.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using TestSupport::AllocationScope;
using TestSupport::TempFolder;

constexpr int W = 720, H = 1280;
constexpr double FrameTime = 1.0 / 60.0;
// Once the game is at rest, half a second more: a label drawn for the first time lays its text
// out once, and the frames after that are warm.
constexpr int WarmFrames = 30;
// Five seconds of the scene's time: every endless pulse and hover of the board and the shell
// loops at least once in it.
constexpr int MeasuredFrames = 300;
// The longest the game may take to come to rest (game time): its start, a move, a mode change.
constexpr double RestLimitSeconds = 20.0;

engine::RunOptions Options(const TempFolder& dir)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
    options.Game.FontFile = "fonts/QuorletSans-Subset.otf";
    return options;
}

// Texts longer than a string keeps inside itself, so every copy of them would allocate: a
// caption in the world, and an immediate label asked for in every frame.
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

// The game scene from a fresh start (level 1, its tutorial) with its frame-rate figure, and the
// long texts added.
void BuildGameWithLongTexts(engine::Engine& engine)
{
    app::game::GameSceneOptions options;
    options.WithFpsCounter = true;
    app::game::BuildGameScene(engine, options);
    engine::Scene& scene = engine.GetScene();
    engine::GameObject& caption = scene.CreateGameObject("LongCaption");
    caption.GetTransform().SetLocalPosition({0.0f, -3.9f, 0.0f});
    caption.AddComponent<engine::Canvas>(engine::Canvas::Mode::WorldSpace);
    engine::GameObject& text = scene.CreateGameObject("Text", &caption.GetTransform());
    text.AddComponent<engine::TextLabel>(LongCaption, 0.6f, engine::Color::White());
    scene.CreateGameObject("Immediate").AddComponent<ImmediateLabel>();
}

void PrintAllocation(std::size_t size)
{
    std::fprintf(stderr, "allocation of %zu bytes in a counted frame:\n", size);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void* frames[32];
    backtrace_symbols_fd(frames, backtrace(frames, 32), STDERR_FILENO);
#endif
}

// Counts one frame's allocations, with the trace hook set while it runs when asked for.
class CountedFrame
{
public:
    CountedFrame()
    {
        if (Tracing()) TestSupport::SetAllocationHook(PrintAllocation);
    }
    ~CountedFrame() { TestSupport::SetAllocationHook(nullptr); }
    CountedFrame(const CountedFrame&) = delete;
    CountedFrame& operator=(const CountedFrame&) = delete;
    std::uint64_t NewCalls() const { return _scope.NewCalls(); }

private:
    static bool Tracing()
    {
        static const bool tracing = std::getenv("QUORLET_ALLOC_TRACE") != nullptr;
        return tracing;
    }
    AllocationScope _scope;
};

struct FrameAllocations
{
    int frame;
    std::uint64_t count;
};

std::string Describe(const std::vector<FrameAllocations>& frames)
{
    std::string text;
    for (const FrameAllocations& f : frames)
        text += "frame " + std::to_string(f.frame) + ": " + std::to_string(f.count) + " allocations\n";
    return text;
}

enum class Path
{
    Headless,
    Gl,
};

// The game running on one platform's frame: the engine's alone (headless), or the engine's,
// the draw list and the renderer (the desktop and web platforms' frame, offscreen).
class GameFrames
{
public:
    explicit GameFrames(Path path) : _path(path)
    {
#if defined(QUORLET_ALLOC_TEST_GL)
        if (_path == Path::Gl)
        {
            Base::Failure failure = _egl.Create();
            if (!failure) failure = _target.Create(W, H);
            if (!failure)
                failure = _renderer.Create(QUORLET_TEST_ASSETS_DIR "/fonts/QuorletSans-Subset.otf", 0);
            if (failure)
            {
                _error = *failure;
                return;
            }
        }
#endif
        _runtime = TestSupport::NewRuntime(Options(_dir), nullptr);
        _runtime->GetInput().SetScreen(engine::Screen{W, H, _runtime->Options().Dpi});
        _runtime->Load(BuildGameWithLongTexts);
    }
    ~GameFrames()
    {
        if (_runtime) _runtime->Shutdown();
    }
    GameFrames(const GameFrames&) = delete;
    GameFrames& operator=(const GameFrames&) = delete;

    const std::string& Error() const
    {
        return _error;
    }
    engine::Runtime& Runtime()
    {
        return *_runtime;
    }
    engine::Scene& Scene()
    {
        return _runtime->GetEngine().GetScene();
    }
    int FramesRun() const
    {
        return _frames;
    }
    // The C++ allocations made inside the renderer's Submit in the frames Count ran.
    std::uint64_t AllocatedInSubmit() const
    {
        return _inSubmit;
    }

    // One frame of the platform; returns the C++ allocations made inside the renderer's Submit.
    std::uint64_t Frame()
    {
        ++_frames;
        _runtime->Frame(FrameTime);
#if defined(QUORLET_ALLOC_TEST_GL)
        if (_path == Path::Gl)
        {
            platform::gl::SceneDrawList::Build(Scene(), &_runtime->App().Labels(), W, H, _list);
            _renderer.Prepare(_list);
            _target.Bind();
            const AllocationScope submit;
            _renderer.Submit(W, H);
            return submit.NewCalls();
        }
#endif
        return 0;
    }

    // Runs frames, uncounted, until `done` holds after one; false when it did not within the
    // game-time limit.
    bool RunUntil(const std::function<bool()>& done)
    {
        const int limit = _frames + static_cast<int>(RestLimitSeconds / FrameTime);
        while (_frames < limit)
        {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Runs `frames` frames counting each; the frames that allocated.
    std::vector<FrameAllocations> Count(int frames)
    {
        std::vector<FrameAllocations> allocating;
        allocating.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            const CountedFrame scope;
            const std::uint64_t excluded = Frame();
            _inSubmit += excluded;
            if (const std::uint64_t count = scope.NewCalls() - excluded; count != 0)
                allocating.push_back({_frames, count});
        }
        return allocating;
    }

    View::Control::ScrollView& List()
    {
        auto* list = View::Control::ScrollView::Find(Scene());
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // Play mode, the first level's board built and nothing moving or queued.
    bool AtRestInPlay()
    {
        return !List().ScrollEnabled() && engine::ScriptProbe::NodeScreenPosition(2, 0).has_value() &&
               engine::ScriptProbe::IsIdle();
    }
    bool AtRestInList()
    {
        return List().ScrollEnabled() && engine::ScriptProbe::IsIdle();
    }

    void Pointer(engine::PointerPhase phase, engine::Vector2 at)
    {
        engine::PointerEvent e;
        e.Id = 1;
        e.Phase = phase;
        e.Position = at;
        _runtime->GetInput().PushPointer(e);
    }

    // Where a button is on the screen: a screen-space canvas's own position, else the main
    // camera's view of it.
    std::optional<engine::Vector2> ScreenPositionOf(const char* name)
    {
        engine::GameObject* obj = Scene().Find(name);
        if (obj == nullptr) return std::nullopt;
        const engine::Vector3 world = obj->GetTransform().Position();
        for (const engine::Transform* t = &obj->GetTransform(); t != nullptr; t = t->Parent())
            if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>())
                if (canvas->RenderMode == engine::Canvas::Mode::ScreenSpace)
                    return engine::Vector2{world.x, world.y};
        const engine::Camera* camera = engine::Camera::Main(Scene());
        if (camera == nullptr) return std::nullopt;
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return engine::Vector2{screen.x, screen.y};
    }

#if defined(QUORLET_ALLOC_TEST_GL)
    const platform::gl::DrawList& Drawn() const
    {
        return _list;
    }
    const platform::gl::GlRenderer& Renderer() const
    {
        return _renderer;
    }
#endif

private:
    Path _path;
#if defined(QUORLET_ALLOC_TEST_GL)
    platform::desktop::EglOffscreen _egl;
    platform::gl::GlFramebuffer _target;
    platform::gl::GlRenderer _renderer;
    platform::gl::DrawList _list;
#endif
    std::string _error;
    TempFolder _dir;
    std::unique_ptr<engine::Runtime> _runtime;
    int _frames = 0;
    std::uint64_t _inSubmit = 0;
};

// The game started, its first board built and at rest, and warm.
bool StartWarm(GameFrames& game)
{
    if (!game.RunUntil([&] { return game.AtRestInPlay(); })) return false;
    for (int i = 0; i < WarmFrames; ++i)
        game.Frame();
    return true;
}

void AtRestInPlayMode(Path path)
{
    GameFrames game(path);
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(StartWarm(game)) << "the first board never came to rest";
    const auto allocating = game.Count(MeasuredFrames);
    EXPECT_TRUE(allocating.empty()) << Describe(allocating);
    EXPECT_TRUE(game.AtRestInPlay());
    // The immediate label and the frame rate were asked for in the last frame, with their texts.
    bool immediate = false, fps = false;
    for (const auto& label : game.Runtime().App().Labels().Labels())
    {
        immediate = immediate || label.Text == LongImmediate;
        fps = fps || label.Text == "(60 fps)";
    }
    EXPECT_TRUE(immediate);
    EXPECT_TRUE(fps);
#if defined(QUORLET_ALLOC_TEST_GL)
    if (path == Path::Gl)
    {
        // The frames did draw: the board and the shell, the captions and labels with their texts.
        EXPECT_GT(game.Drawn().meshes.size(), 10u);
        bool caption = false;
        for (const auto& text : game.Drawn().texts)
            caption = caption || text.text == LongCaption;
        EXPECT_TRUE(caption);
        EXPECT_GT(game.Renderer().Stats().textVertices, 0);
        std::printf("C++ allocations inside Submit (GL driver calls) over %d warm frames: %llu\n",
                    MeasuredFrames, static_cast<unsigned long long>(game.AllocatedInSubmit()));
    }
#endif
}

void AtRestInListMode(Path path)
{
    GameFrames game(path);
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(StartWarm(game)) << "the first board never came to rest";
    const auto button = game.ScreenPositionOf("LevelSelect");
    ASSERT_TRUE(button.has_value());
    game.Pointer(engine::PointerPhase::Down, *button);
    game.Frame();
    game.Frame();
    game.Frame();
    game.Pointer(engine::PointerPhase::Up, *button);
    ASSERT_TRUE(game.RunUntil([&] { return game.AtRestInList(); })) << "the list never came to rest";
    for (int i = 0; i < WarmFrames; ++i)
        game.Frame();
    const auto allocating = game.Count(MeasuredFrames);
    EXPECT_TRUE(allocating.empty()) << Describe(allocating);
    EXPECT_TRUE(game.AtRestInList());

    // A short, slow drag of the list and its way back: the pan, the coasting, the snap and the
    // camera's zoom that follows the list, every frame. It stays within the level, so no board
    // is built on the way.
    const int level = game.List().SelectedLevel();
    const float restHeight = game.List().ListHeight();
    float farthest = 0.0f;
    const engine::Vector2 from{W / 2.0f, H / 2.0f};
    constexpr int DragMoves = 60;
    std::vector<FrameAllocations> dragging;
    const auto count = [&]
    {
        const CountedFrame scope;
        const std::uint64_t excluded = game.Frame();
        if (const std::uint64_t n = scope.NewCalls() - excluded; n != 0)
            dragging.push_back({game.FramesRun(), n});
        farthest = std::max(farthest, std::abs(game.List().ListHeight() - restHeight));
    };
    game.Pointer(engine::PointerPhase::Down, from);
    count();
    for (int m = 1; m <= DragMoves; ++m)
    {
        game.Pointer(engine::PointerPhase::Move, from + engine::Vector2{0.0f, 60.0f * m / DragMoves});
        count();
    }
    game.Pointer(engine::PointerPhase::Up, from + engine::Vector2{0.0f, 60.0f});
    count();
    const int limit = game.FramesRun() + static_cast<int>(RestLimitSeconds / FrameTime);
    while (!game.AtRestInList() && game.FramesRun() < limit)
        count();
    EXPECT_TRUE(game.AtRestInList());
    EXPECT_EQ(game.List().SelectedLevel(), level);
    EXPECT_GT(farthest, 0.3f) << "the drag did not move the list";
    EXPECT_NEAR(game.List().ListHeight(), restHeight, 0.05f) << "the list did not snap back";
    EXPECT_TRUE(dragging.empty()) << Describe(dragging);
}

void DuringAMove(Path path)
{
    GameFrames game(path);
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(StartWarm(game)) << "the first board never came to rest";
    const auto node = engine::ScriptProbe::NodeScreenPosition(2, 0);
    ASSERT_TRUE(node.has_value());

    const engine::TweenManager& tweens = game.Runtime().GetEngine().Tweens();
    const std::uint64_t tweensBefore = tweens.StartedCount();
    std::vector<FrameAllocations> between;
    std::vector<FrameAllocations> moveFrames;
    std::uint64_t moveCount = 0;
    std::uint64_t saveEntries = 0;
    // One frame of the move, then what a scripted run does between frames: the save's write is
    // finished and its event-log entry written (the writer runs on wall-clock time, so without
    // that its entry would land in whichever frame it happened to finish in). What that costs
    // is the save's, so the move's.
    const auto frame = [&]
    {
        const std::uint64_t started = tweens.StartedCount();
        std::uint64_t allocated = 0;
        {
            const CountedFrame scope;
            const std::uint64_t excluded = game.Frame();
            allocated = scope.NewCalls() - excluded;
        }
        if (tweens.StartedCount() != started)
        {
            moveFrames.push_back({game.FramesRun(), allocated});
            moveCount += allocated;
        }
        else if (allocated != 0)
            between.push_back({game.FramesRun(), allocated});
        const AllocationScope settle;
        engine::ScriptProbe::Settle();
        saveEntries += settle.NewCalls();
    };

    // The first level's tutorial pull: a swipe to the right from node (2, 0), two centimetres
    // in 0.2 s, a pointer move every frame; then the frames until the board is at rest again.
    constexpr int Moves = 12;
    const engine::Vector2 to = *node + engine::Vector2{126.0f, 0.0f};
    game.Pointer(engine::PointerPhase::Down, *node);
    frame();
    for (int m = 1; m <= Moves; ++m)
    {
        game.Pointer(engine::PointerPhase::Move, *node + (to - *node) * (static_cast<float>(m) / Moves));
        frame();
    }
    game.Pointer(engine::PointerPhase::Up, to);
    frame();
    const int limit = game.FramesRun() + static_cast<int>(RestLimitSeconds / FrameTime);
    while (!game.AtRestInPlay() && game.FramesRun() < limit)
        frame();
    ASSERT_TRUE(game.AtRestInPlay()) << "the board never came to rest after the move";
    EXPECT_GT(tweens.StartedCount(), tweensBefore) << "the move animated nothing";
    EXPECT_FALSE(moveFrames.empty());
    EXPECT_TRUE(between.empty()) << Describe(between);
    std::printf("The move: %zu frames started tweens, %llu C++ allocations in them, %llu more for the "
                "save's log entry:\n%s",
                moveFrames.size(), static_cast<unsigned long long>(moveCount),
                static_cast<unsigned long long>(saveEntries), Describe(moveFrames).c_str());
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
    // Through a volatile pointer: an optimiser may drop a new and delete pair it can see whole.
    int* volatile boxed = new int(3);
    delete boxed;
    EXPECT_EQ(scope.NewCalls(), 2u);
}

TEST(WarmFrame, HeadlessGameAtRestInPlayModeAllocatesNothing)
{
    AtRestInPlayMode(Path::Headless);
}

TEST(WarmFrame, HeadlessGameAtRestInListModeAllocatesNothing)
{
    AtRestInListMode(Path::Headless);
}

TEST(WarmFrame, HeadlessGameAllocatesNothingBetweenAMovesSteps)
{
    DuringAMove(Path::Headless);
}

TEST(WarmFrame, SceneLookupsAllocateNothing)
{
    GameFrames game(Path::Headless);
    ASSERT_TRUE(StartWarm(game));
    // The lookups a game scene makes every frame: the main camera, objects by tag and name.
    const engine::Scene& scene = game.Scene();
    std::vector<engine::GameObject*> found;
    scene.FindGameObjectsWithTag(engine::Camera::MainCameraTag, found);
    const AllocationScope scope;
    const engine::Camera* camera = engine::Camera::Main(scene);
    scene.FindGameObjectsWithTag(engine::Camera::MainCameraTag, found);
    const engine::GameObject* caption = scene.Find("LongCaption");
    const engine::GameObject* list = scene.FindWithTag(View::Control::ScrollView::Tag);
    const bool idle = engine::ScriptProbe::IsIdle();
    EXPECT_EQ(scope.NewCalls(), 0u);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(found, std::vector<engine::GameObject*>{&camera->GetGameObject()});
    EXPECT_NE(caption, nullptr);
    EXPECT_NE(list, nullptr);
    EXPECT_TRUE(idle);
}

#if defined(QUORLET_ALLOC_TEST_GL)
TEST(WarmFrame, GlGameAtRestInPlayModeAllocatesNothing)
{
    AtRestInPlayMode(Path::Gl);
}

TEST(WarmFrame, GlGameAtRestInListModeAllocatesNothing)
{
    AtRestInListMode(Path::Gl);
}

TEST(WarmFrame, GlGameAllocatesNothingBetweenAMovesSteps)
{
    DuringAMove(Path::Gl);
}
#endif

} // namespace
