// Sprites drawn offscreen (EGL, no X server) with their pictures: a picture's colours show where
// it is opaque, its transparent part shows what lies behind, its first row is its top, the
// sprite's colour tints it and its alpha fades it; a sprite without a picture stays a flat
// rectangle, and a screen-space sprite shows its picture too.
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "support/NewRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{

constexpr int W = 200;
constexpr int H = 200;

struct Pixel
{
    float r, g, b;
};

// 4 x 4: the top row blue, the rest red on the left half and fully transparent on the right.
std::shared_ptr<engine::Texture> TestPicture()
{
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const bool top = row == 0;
            const bool left = col < 2;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(top ? 0 : 255), 0,
                                     static_cast<std::uint8_t>(top ? 255 : 0),
                                     static_cast<std::uint8_t>(top || left ? 255 : 0)});
        }
    return engine::Texture::Create("test", 4, 4, std::move(rgba));
}

TEST(SpritePicture, PicturesShowTheirColoursAndAlphaAndFlatSpritesStayFlat)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorlet-sprite-shot-" + std::to_string(::getpid()));
    engine::RunOptions options;
    options.DataDir = dir;
    options.Width = W;
    options.Height = H;

    platform::desktop::EglOffscreen context;
    const Base::Failure noContext = context.Create();
    ASSERT_FALSE(noContext) << *noContext;
    platform::gl::GlFramebuffer target;
    const Base::Failure noTarget = target.Create(W, H);
    ASSERT_FALSE(noTarget) << *noTarget;
    platform::gl::GlRenderer renderer;
    const Base::Failure noRenderer = renderer.Create("", 0);
    ASSERT_FALSE(noRenderer) << *noRenderer;

    const auto picture = TestPicture();
    const engine::Color background{0.0f, 0.0f, 0.0f, 1.0f};
    const auto runtimeOwned = TestSupport::NewRuntime(options, nullptr);
    engine::Runtime& runtime = *runtimeOwned;
    runtime.GetInput().SetScreen(engine::Screen{W, H, 160.0f});
    runtime.Load(
        [&](engine::Engine& e)
        {
            engine::Scene& scene = e.GetScene();
            engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
            cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
            cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
            auto& camera = cameraObject.AddComponent<engine::Camera>();
            camera.OrthographicSize = 5.0f;
            camera.BackgroundColor = background;
            // Left: the picture at full strength; right, lower: tinted green-free and half faded.
            engine::GameObject& full = scene.CreateGameObject("Full");
            full.GetTransform().SetLocalPosition({-2.5f, 2.5f, 0.0f});
            full.AddComponent<engine::SpriteRenderer>(engine::Vector2{4.0f, 4.0f}, engine::Color::White())
                .Picture = picture;
            engine::GameObject& faded = scene.CreateGameObject("Faded");
            faded.GetTransform().SetLocalPosition({2.5f, 2.5f, 0.0f});
            faded
                .AddComponent<engine::SpriteRenderer>(engine::Vector2{4.0f, 4.0f},
                                                      engine::Color{1.0f, 1.0f, 1.0f, 0.5f})
                .Picture = picture;
            // Below: a flat rectangle without a picture.
            engine::GameObject& flat = scene.CreateGameObject("Flat");
            flat.GetTransform().SetLocalPosition({-2.5f, -2.5f, 0.0f});
            flat.AddComponent<engine::SpriteRenderer>(engine::Vector2{4.0f, 4.0f},
                                                      engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
            // A screen-space sprite: 40 x 40 pixels centred at (150, 50).
            engine::GameObject& hud = scene.CreateGameObject("Hud");
            hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
            engine::GameObject& icon = scene.CreateGameObject("Icon", &hud.GetTransform());
            icon.GetTransform().SetLocalPosition({150.0f, 50.0f, 0.0f});
            icon.AddComponent<engine::SpriteRenderer>(engine::Vector2{40.0f, 40.0f}, engine::Color::White())
                .Picture = picture;
        });
    runtime.Frame(1.0 / 60.0);

    engine::Scene& scene = runtime.GetEngine().GetScene();
    platform::gl::DrawList list;
    platform::gl::SceneDrawList::Build(scene, nullptr, W, H, list);
    target.Bind();
    renderer.Render(list, W, H);
    const std::vector<std::uint8_t> rgba = target.ReadPixels();
    const engine::Camera* camera = engine::Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    // A pixel at a screen point (y up), or at a world point.
    auto atScreen = [&](float sx, float sy)
    {
        const int x = std::clamp(static_cast<int>(sx), 0, W - 1);
        const int y = std::clamp(H - 1 - static_cast<int>(sy), 0, H - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return Pixel{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    };
    auto atWorld = [&](float wx, float wy)
    {
        const glm::vec3 s = camera->WorldToScreenPoint({wx, wy, 0.0f});
        return atScreen(s.x, s.y);
    };
    const auto expect = [](Pixel p, Pixel want, const char* what)
    {
        EXPECT_NEAR(p.r, want.r, 0.03f) << what;
        EXPECT_NEAR(p.g, want.g, 0.03f) << what;
        EXPECT_NEAR(p.b, want.b, 0.03f) << what;
    };

    // The full sprite spans x -4.5..-0.5, y 0.5..4.5: red lower left, see-through lower right,
    // blue along the top.
    expect(atWorld(-3.5f, 1.5f), {1.0f, 0.0f, 0.0f}, "opaque red part");
    expect(atWorld(-1.5f, 1.5f), {0.0f, 0.0f, 0.0f}, "transparent part shows the background");
    expect(atWorld(-2.5f, 4.3f), {0.0f, 0.0f, 1.0f}, "the picture's first row is its top");
    // The faded one: half of the red over black.
    expect(atWorld(1.5f, 1.5f), {0.5f, 0.0f, 0.0f}, "half alpha");
    expect(atWorld(3.5f, 1.5f), {0.0f, 0.0f, 0.0f}, "half alpha of nothing");
    // The flat rectangle keeps its own colour everywhere.
    expect(atWorld(-3.5f, -1.5f), {0.0f, 1.0f, 0.0f}, "flat rectangle");
    expect(atWorld(-1.5f, -3.5f), {0.0f, 1.0f, 0.0f}, "flat rectangle");
    // The screen-space icon spans x 130..170, y 30..70.
    expect(atScreen(135.0f, 40.0f), {1.0f, 0.0f, 0.0f}, "screen-space picture, opaque part");
    expect(atScreen(165.0f, 40.0f), {0.0f, 0.0f, 0.0f}, "screen-space picture, transparent part");
    expect(atScreen(150.0f, 68.0f), {0.0f, 0.0f, 1.0f}, "screen-space picture, top row");

    runtime.Shutdown();
    std::filesystem::remove_all(dir);
}

} // namespace
