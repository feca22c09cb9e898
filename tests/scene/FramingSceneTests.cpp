// The game scene framed on the screens players meet: phones held upright and turned, at the
// densities they have, and desktop windows. On each, with the largest, the tallest, the widest
// and the smallest shipped boards, every node is on the screen where a swipe finds it, and the
// HUD's pieces are inside the screen, apart from each other and apart from the board. A change
// of the screen's size reframes the board and the HUD in the very next frame.

#include "core/data/Direction.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"
#include "view/board/ArcView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/LevelCaption.h"
#include "view/list/CameraScript.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"
#include "view/play/BoardInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using TestSupport::TempFolder;

constexpr double Dt = 1.0 / 60.0;

// A rectangle on the screen, in pixels from the bottom-left corner.
struct Rect
{
    float Left = std::numeric_limits<float>::max();
    float Bottom = std::numeric_limits<float>::max();
    float Right = std::numeric_limits<float>::lowest();
    float Top = std::numeric_limits<float>::lowest();

    bool Empty() const { return Left > Right; }
    void Add(engine::Vector2 p)
    {
        Left = std::min(Left, p.x);
        Right = std::max(Right, p.x);
        Bottom = std::min(Bottom, p.y);
        Top = std::max(Top, p.y);
    }
    void AddRect(const Rect& r)
    {
        if (r.Empty()) return;
        Add(engine::Vector2(r.Left, r.Bottom));
        Add(engine::Vector2(r.Right, r.Top));
    }
    bool Inside(int width, int height) const
    {
        return Left >= 0.0f && Bottom >= 0.0f && Right <= static_cast<float>(width) &&
               Top <= static_cast<float>(height);
    }
    bool Overlaps(const Rect& o) const
    {
        return !Empty() && !o.Empty() && Left < o.Right && o.Left < Right && Bottom < o.Top && o.Bottom < Top;
    }
    bool Outside(int width, int height) const
    {
        return Right <= 0.0f || Top <= 0.0f || Left >= static_cast<float>(width) ||
               Bottom >= static_cast<float>(height);
    }
    std::string Text() const
    {
        std::ostringstream out;
        out << "[" << Left << ", " << Bottom << " .. " << Right << ", " << Top << "]";
        return out.str();
    }
};

// One run of the game scene at a screen size, stepped frame by frame.
class FramedGame
{
public:
    FramedGame(int level, int width, int height, float dpi)
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = _dir.Path() / "data";
        options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
        options.Width = width;
        options.Height = height;
        options.Dpi = dpi;
        _runtime = TestSupport::NewRuntime(options);
        Resize(width, height, dpi);
        app::game::GameSceneOptions scene;
        scene.Level = level;
        _runtime->Load([scene](engine::Engine& e) { app::game::BuildGameScene(e, scene); });
    }
    ~FramedGame() { _runtime->Shutdown(); }

    engine::Scene& Scene() { return _runtime->GetEngine().GetScene(); }
    engine::Camera& Camera() { return *engine::Camera::Main(Scene()); }
    const engine::Screen& Screen() const { return _screen; }

    void Resize(int width, int height, float dpi)
    {
        _screen = engine::Screen{width, height, dpi};
        _runtime->GetInput().SetScreen(_screen);
        _runtime->App().SetScreen(_screen);
    }
    void Frame() { _runtime->Frame(Dt); }
    // Steps until `done` holds, within `limit` seconds of game time.
    bool StepUntil(const std::function<bool()>& done, double limit = 30.0)
    {
        for (double t = 0.0; t < limit; t += Dt)
        {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // At rest, with the robot come into view (it waits a few seconds, then grows in).
    bool Settle()
    {
        engine::GameObject* robot = Scene().Find("Robot");
        Frame(); // the components start
        return StepUntil(
            [&]
            {
                const bool robotIn =
                    robot == nullptr || std::abs(robot->GetTransform().LocalScale().x - 1.0f) < 1e-4f;
                return engine::ScriptProbe::IsIdle() && robotIn;
            });
    }

    engine::GameObject& Puzzle()
    {
        auto* list = View::Control::ScrollView::Find(Scene());
        engine::GameObject* obj = list != nullptr ? list->LevelObject(list->SelectedLevel()) : nullptr;
        EXPECT_NE(obj, nullptr);
        return *obj;
    }

    engine::Vector2 ToScreen(engine::Vector3 world)
    {
        const engine::Vector3 s = Camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // The screen rectangle of every mesh drawn below `obj` (each mesh a unit box on its object).
    // The marks on a board's caption (the list's padlock) belong to the caption, not the board.
    Rect MeshRect(engine::GameObject& obj)
    {
        Rect rect;
        const engine::Transform* caption = obj.GetTransform().Find("PuzzleInfo");
        for (engine::MeshRenderer* mesh : obj.GetComponentsInChildren<engine::MeshRenderer>())
        {
            if (!mesh->IsActiveAndEnabled()) continue;
            if (caption != nullptr && mesh->GetTransform().IsChildOf(*caption)) continue;
            const engine::Transform& t = mesh->GetTransform();
            for (int c = 0; c < 8; ++c)
                rect.Add(ToScreen(t.TransformPoint(
                    {(c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f})));
        }
        return rect;
    }
    Rect MeshRect(const std::string& name)
    {
        engine::GameObject* obj = Scene().Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return obj != nullptr ? MeshRect(*obj) : Rect{};
    }

    // The tip's backdrop where it is read (its item at rest) and where its rise ends, in pixels
    // of the screen-space canvas.
    Rect TipRect(float rise)
    {
        Rect rect;
        engine::GameObject* panel = Scene().Find("TipPanel");
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return rect;
        auto* sprite = panel->GetComponentInChildren<engine::SpriteRenderer>(true);
        EXPECT_NE(sprite, nullptr);
        if (sprite == nullptr) return rect;
        const engine::Transform& t = panel->GetTransform();
        for (int c = 0; c < 4; ++c)
        {
            const engine::Vector3 local((c & 1) ? sprite->Size.x / 2.0f : -sprite->Size.x / 2.0f,
                                        ((c & 2) ? sprite->Size.y / 2.0f : -sprite->Size.y / 2.0f) + rise,
                                        0.0f);
            const engine::Vector3 p = t.TransformPoint(local);
            rect.Add(engine::Vector2(p.x, p.y));
        }
        return rect;
    }

    // A caption's box: a line of its text, each glyph at most a line height wide.
    Rect CaptionRect(engine::GameObject& puzzle)
    {
        Rect rect;
        auto* label = puzzle.GetComponentInChildren<engine::TextLabel>();
        if (label == nullptr || label->Text.empty()) return rect;
        std::size_t glyphs = 0;
        for (const unsigned char ch : label->Text)
            glyphs += (ch & 0xC0) != 0x80 ? 1 : 0;
        const float halfW = label->FontSize * static_cast<float>(glyphs) / 2.0f;
        const float halfH = label->FontSize / 2.0f;
        const engine::Transform& t = label->GetTransform();
        for (int c = 0; c < 4; ++c)
            rect.Add(ToScreen(t.TransformPoint({(c & 1) ? halfW : -halfW, (c & 2) ? halfH : -halfH, 0.0f})));
        return rect;
    }

private:
    TempFolder _dir;
    std::unique_ptr<engine::Runtime> _runtime;
    engine::Screen _screen;
};

struct Size
{
    int Width, Height;
    float Dpr;
};

// Phones held upright (360x640 to 430x932 CSS pixels) and turned, at device pixel ratios 1 to
// 3, and desktop windows.
const Size Sizes[] = {
    {360, 640, 2.0f}, {360, 640, 3.0f},  {390, 844, 1.0f},   {390, 844, 3.0f},
    {430, 932, 2.0f}, {430, 932, 3.0f},  {844, 390, 1.0f},   {844, 390, 3.0f},
    {640, 360, 2.0f}, {1280, 720, 1.0f}, {1920, 1080, 1.0f},
};

// The largest shipped board (level 14, 7 x 9 steps), the tallest for its width (10, 6 x 8), the
// widest for its height (13, 7 x 6), a narrow one (5, 1 x 6) and the smallest (0, one row).
const int Levels[] = {14, 10, 13, 5, 0};

// What the table checks on one screen, once the game is at rest.
void CheckFraming(FramedGame& game)
{
    const engine::Screen screen = game.Screen();
    const int w = screen.Width;
    const int h = screen.Height;
    engine::GameObject& puzzle = game.Puzzle();
    auto* spawner = puzzle.GetComponent<View::Game::PuzzleSpawner>();
    auto* input = puzzle.GetComponent<View::Game::BoardInput>();
    auto* scale = puzzle.GetComponent<View::Game::PuzzleScale>();
    ASSERT_TRUE(spawner != nullptr && input != nullptr && scale != nullptr);
    ASSERT_FALSE(spawner->NodeMap().Empty());

    // The camera fits the tilted board.
    EXPECT_NEAR(game.Camera().OrthographicSize,
                View::Control::CameraScript::FitZoom(scale->FramedDimensions(), scale->Margin(),
                                                     scale->HeldArcReach()),
                1e-3f);

    // Every node where a swipe finds it, inside the screen; the whole board (nodes, arcs, fields
    // and lattice) inside it too.
    for (const auto& [pos, view] : spawner->NodeMap())
    {
        const auto at = input->NodeScreenPosition(pos);
        ASSERT_TRUE(at.has_value()) << "node " << pos.x << "," << pos.y << " cannot be swiped";
        EXPECT_TRUE(at->x > 0.0f && at->x < static_cast<float>(w) && at->y > 0.0f &&
                    at->y < static_cast<float>(h))
            << "node " << pos.x << "," << pos.y << " at " << at->x << "," << at->y;
        EXPECT_EQ(input->GetNearestNode(*at), view) << "node " << pos.x << "," << pos.y;
        EXPECT_TRUE(game.MeshRect(view->GetGameObject()).Inside(w, h))
            << "node " << pos.x << "," << pos.y << " " << game.MeshRect(view->GetGameObject()).Text();
    }
    const Rect board = game.MeshRect(puzzle);
    EXPECT_TRUE(board.Inside(w, h)) << "board " << board.Text();

    // The HUD: the move display (with the best-score panel at its shown place, below it), the
    // level-select button, the restart/settings holder and the robot.
    if (engine::GameObject* best = game.Scene().Find("HighscoreDisplay"))
        best->GetTransform().SetLocalPosition({0.0f, -1.1f, 0.0f});
    const struct
    {
        const char* Name;
        Rect Area;
    } hud[] = {
        {"MoveDisplay", game.MeshRect("MoveDisplay")},
        {"LevelSelect", game.MeshRect("LevelSelect")},
        {"ButtonSelect", game.MeshRect("ButtonSelect")},
        {"Robot", game.MeshRect("Robot")},
        {"Tip", game.TipRect(0.0f)},
    };
    for (const auto& piece : hud)
    {
        SCOPED_TRACE(piece.Name);
        EXPECT_FALSE(piece.Area.Empty());
        EXPECT_TRUE(piece.Area.Inside(w, h)) << piece.Area.Text();
        // A tip is read below the board on a phone held upright; on a wider screen the board
        // may reach down beside the robot, where the tip then lies over its lower corner.
        if (piece.Name != std::string("Tip") || h > w)
        {
            EXPECT_FALSE(piece.Area.Overlaps(board)) << piece.Area.Text() << " board " << board.Text();
        }
        for (const auto& other : hud)
        {
            if (&other == &piece) continue;
            EXPECT_FALSE(piece.Area.Overlaps(other.Area)) << other.Name << " " << other.Area.Text();
        }
    }
    // Put away: the settings panel and the list's scroll hint are wholly off the screen.
    for (const char* name : {"SettingsPanel", "ScrollHelper"})
        EXPECT_TRUE(game.MeshRect(name).Outside(w, h)) << name << " " << game.MeshRect(name).Text();
}

class FramingSizes : public testing::TestWithParam<int>
{
};

TEST_P(FramingSizes, BoardAndHudFitEveryScreenSize)
{
    const int level = GetParam();
    for (const Size& s : Sizes)
    {
        const int w = static_cast<int>(static_cast<float>(s.Width) * s.Dpr);
        const int h = static_cast<int>(static_cast<float>(s.Height) * s.Dpr);
        SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(w) + "x" + std::to_string(h));
        FramedGame game(level, w, h, 160.0f * s.Dpr);
        ASSERT_TRUE(game.Settle());
        CheckFraming(game);
    }
}

INSTANTIATE_TEST_SUITE_P(FramingScene, FramingSizes, testing::ValuesIn(Levels),
                         [](const testing::TestParamInfo<int>& param)
                         { return "Level" + std::to_string(param.param); });

// Turning a phone, and resizing a window: the very next frame has the board refitted and the
// HUD re-laid, with no zoom left running towards the old shape.
TEST(FramingScene, ResizeAndRotationReframeAtOnce)
{
    const struct
    {
        int Level;
        Size From, To;
    } cases[] = {
        {14, {390, 844, 1.0f}, {844, 390, 1.0f}},
        {14, {844, 390, 1.0f}, {390, 844, 1.0f}},
        {13, {1280, 720, 1.0f}, {360, 640, 1.0f}},
        {0, {1280, 720, 1.0f}, {720, 1280, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.Level) + " from " + std::to_string(c.From.Width) + "x" +
                     std::to_string(c.From.Height) + " to " + std::to_string(c.To.Width) + "x" +
                     std::to_string(c.To.Height));
        FramedGame game(c.Level, c.From.Width, c.From.Height, 160.0f);
        ASSERT_TRUE(game.Settle());
        game.Resize(c.To.Width, c.To.Height, 160.0f);
        game.Frame();
        CheckFraming(game);
        EXPECT_TRUE(engine::ScriptProbe::IsIdle()) << engine::ScriptProbe::BusyReason();
    }
}

// A rotation while the board's first zoom is still under way ends that zoom at the new fit.
TEST(FramingScene, RotationDuringTheOpeningZoomLandsOnTheNewFit)
{
    FramedGame game(14, 390, 844, 160.0f);
    auto* list = View::Control::ScrollView::Find(game.Scene());
    ASSERT_NE(list, nullptr);
    engine::TweenManager& tweens = engine::Engine::Current().Tweens();
    ASSERT_TRUE(game.StepUntil([&] { return tweens.IsTweening(View::Control::CameraScript::ZoomId()); }));
    game.Resize(844, 390, 160.0f);
    game.Frame();
    EXPECT_FALSE(tweens.IsTweening(View::Control::CameraScript::ZoomId()));
    auto* scale = game.Puzzle().GetComponent<View::Game::PuzzleScale>();
    EXPECT_NEAR(game.Camera().OrthographicSize,
                View::Control::CameraScript::FitZoom(scale->FramedDimensions(), scale->Margin(),
                                                     scale->HeldArcReach()),
                1e-3f);
    ASSERT_TRUE(game.Settle());
    CheckFraming(game);
}

// In the level list the captions hang between the boards: each inside the screen when its board
// is the one at the centre, and clear of every board shown.
TEST(FramingScene, ListCaptionsHangBetweenTheBoards)
{
    const struct
    {
        int Level;
        int Width, Height;
    } cases[] = {{14, 390, 844}, {14, 844, 390}, {14, 1280, 720},
                 {20, 390, 844}, {5, 844, 390},  {1, 360, 640}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.Level) + " at " + std::to_string(c.Width) + "x" +
                     std::to_string(c.Height));
        FramedGame game(c.Level, c.Width, c.Height, 160.0f);
        ASSERT_TRUE(game.Settle());
        auto* list = View::Control::ScrollView::Find(game.Scene());
        ASSERT_NE(list, nullptr);
        list->EnableScroll();
        ASSERT_TRUE(game.Settle());
        ASSERT_TRUE(list->ScrollEnabled());
        const int selected = list->SelectedLevel();
        std::vector<Rect> boards;
        for (int level = selected - 1; level <= selected + 1; ++level)
            if (engine::GameObject* obj = list->LevelObject(level)) boards.push_back(game.MeshRect(*obj));
        for (int level = selected - 1; level <= selected + 1; ++level)
        {
            engine::GameObject* obj = list->LevelObject(level);
            if (obj == nullptr) continue;
            SCOPED_TRACE("caption of level " + std::to_string(level));
            const Rect caption = game.CaptionRect(*obj);
            ASSERT_FALSE(caption.Empty());
            if (level == selected)
            {
                EXPECT_TRUE(caption.Inside(c.Width, c.Height)) << caption.Text();
            }
            for (const Rect& board : boards)
                EXPECT_FALSE(caption.Overlaps(board)) << caption.Text() << " board " << board.Text();
        }
        // The list's HUD: the buttons and the scroll hint at the right edge, clear of the board
        // at the centre.
        const Rect centre = game.MeshRect(*list->LevelObject(selected));
        for (const char* name : {"LevelSelect", "ButtonSelect", "ScrollHelper"})
        {
            const Rect piece = game.MeshRect(name);
            EXPECT_TRUE(piece.Inside(c.Width, c.Height)) << name << " " << piece.Text();
            EXPECT_FALSE(piece.Overlaps(centre)) << name << " " << piece.Text() << " board " << centre.Text();
        }
    }
}

} // namespace

// The first level's arc, pulled, stands up out of its node: the board is framed low enough
// that it stays below the caption's band (the level's name and its goal line), on a phone held
// either way and on the desktop.
TEST(FramingScene, AHeldArcStandsBelowTheCaptionsBand)
{
    for (const Size& s : {Size{844, 390, 3.0f}, Size{390, 844, 3.0f}, Size{1280, 800, 1.0f}})
    {
        const int w = static_cast<int>(static_cast<float>(s.Width) * s.Dpr);
        const int h = static_cast<int>(static_cast<float>(s.Height) * s.Dpr);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        FramedGame game(0, w, h, 160.0f * s.Dpr);
        ASSERT_TRUE(game.Settle());
        engine::GameObject& puzzle = game.Puzzle();
        auto* spawner = puzzle.GetComponent<View::Game::PuzzleSpawner>();
        auto* action = puzzle.GetComponent<View::Game::BoardAction>();
        ASSERT_TRUE(spawner != nullptr && action != nullptr);
        View::Items::NodeView* const* node = spawner->NodeMap().Find(Core::Data::Point{2, 0});
        ASSERT_TRUE(node != nullptr && *node != nullptr);
        action->Play(**node, Core::Data::Direction::Right);
        ASSERT_TRUE(game.Settle());
        View::Items::ArcView* held = nullptr;
        for (View::Items::ArcView* arc : puzzle.GetComponentsInChildren<View::Items::ArcView>())
            if (arc->Held()) held = arc;
        ASSERT_NE(held, nullptr) << "the pull holds the arc";
        const Rect arc = game.MeshRect(held->GetGameObject());
        const float band = static_cast<float>(h) - View::Control::LevelCaption::BandHeight(game.Screen());
        EXPECT_LE(arc.Top, band) << "held arc " << arc.Text() << ", the caption's band from " << band;
    }
}
