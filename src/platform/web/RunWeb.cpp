#include "platform/web/RunWeb.h"

#include "base/Result.h"
#include "base/SafeFile.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/PlayProbe.h"
#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/openal/OpenAlAudioBackend.h"
#include "platform/web/GestureGatedAudio.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebTestHook.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// The browser's reduced-motion request and its vibrator. The bodies are JavaScript, which the
// C++ formatter would break.
// clang-format off
EM_JS(int, quorlet_prefers_reduced_motion, (), {
    try {
        return (typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, quorlet_can_vibrate, (), {
    return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
});
EM_JS(int, quorlet_vibrate, (const int* pattern, int count), {
    var p = [];
    for (var i = 0; i < count; i++) p.push(HEAP32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(p) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace platform::web
{
namespace
{

// Texts listed in a test report; a report stays small whatever the scene shows.
constexpr std::size_t MaxReportedTexts = 200;
// Nodes listed in the report's `play` section (a board has far fewer).
constexpr std::size_t MaxReportedNodes = 400;

constexpr const char* StorageNoticeId = "storage.unavailable";
constexpr const char* StorageNoticeText =
    "This browser is not keeping saved data here, so your progress will be lost when the page is closed.";

// Whether the page's audio output plays (browsers hold it until the first touch or click).
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, quorlet_audio_running, (), {
    try {
        if (typeof AL === 'undefined' || !AL.contexts) return 0;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx) return context.audioCtx.state === 'running' ? 1 : 0;
        }
    } catch (e) {
    }
    return 0;
});

// Shows a notice for the player on the page (used when the game itself shows none).
EM_JS(void, quorlet_page_notice, (const char* text), {
    if (typeof Module.quorletNotice === 'function') Module.quorletNotice(UTF8ToString(text));
});

// From now on the page passes the news of a new version waiting for the next start to the game,
// which says it in its own words (before this, the page shows its own line).
EM_JS(void, quorlet_offer_update_notice, (), {
    Module.quorletUpdateReady = function () { Module._quorlet_update_ready(); };
});
// clang-format on

struct WebGame
{
    engine::RunOptions options;
    engine::SceneFactory scene;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<gl::GlRenderer> renderer;
    gl::DrawList drawList;
    int width = 1;
    int height = 1;
    float dpi = engine::Screen::DefaultDpi;
    double pixelRatio = 1;
    GestureGatedAudio* audioGate = nullptr;      // owned by the runtime's audio system
    std::unique_ptr<engine::AudioBackend> audio; // opened before the start, handed to the runtime
    bool stopped = false;
    bool storageNoticed = false;
    std::int64_t framesRun = 0;
};

WebGame* game = nullptr;

engine::PointerPhase ToPhase(WebPointerSample::Phase phase)
{
    switch (phase)
    {
    case WebPointerSample::Phase::Down:
        return engine::PointerPhase::Down;
    case WebPointerSample::Phase::Up:
        return engine::PointerPhase::Up;
    case WebPointerSample::Phase::Cancel:
        return engine::PointerPhase::Cancel;
    default:
        return engine::PointerPhase::Move;
    }
}

const char* PhaseName(WebPointerSample::Phase phase)
{
    switch (phase)
    {
    case WebPointerSample::Phase::Down:
        return "pointer.down";
    case WebPointerSample::Phase::Up:
        return "pointer.up";
    case WebPointerSample::Phase::Cancel:
        return "pointer.cancel";
    default:
        return "pointer.move";
    }
}

// The renderer with the game's font; a missing font only costs the text. Also made again
// when the browser restores a lost WebGL context.
bool CreateRenderer(WebGame& g)
{
    g.renderer.reset();
    auto renderer = std::make_unique<gl::GlRenderer>();
    const std::string font = g.options.Game.FontFile.empty()
                                 ? std::string()
                                 : (g.options.AssetsDir / g.options.Game.FontFile).string();
    if (const Base::Failure failure = renderer->Create(font, 0))
    {
        engine::Log::Error("the renderer could not start: " + *failure);
        return false;
    }
    if (!font.empty() && !renderer->FontProblem().empty())
        engine::Log::Warning("text will not be drawn: " + renderer->FontProblem());
    g.renderer = std::move(renderer);
    return true;
}

nlohmann::json PlayReport(const WebGame& g);
nlohmann::json ListReport();
nlohmann::json ObjectPoint(const WebGame& g, const std::string& name);

// The renderer (shaders, meshes, the font's atlas) and the audio gate: neither needs the data
// folder, so they are made while the browser loads it.
bool Prepare(WebGame& g)
{
    if (!CreateRenderer(g)) return false;

    // The device (the page's audio context) is opened once the first frame is on the screen.
    auto gate = std::make_unique<GestureGatedAudio>(
        []() -> std::unique_ptr<engine::AudioBackend>
        {
            auto opened = openal::OpenAlAudioBackend::Open();
            if (opened) return std::move(*opened);
            engine::Log::Warning(opened.Error());
            return nullptr;
        },
        "openal", [] { return quorlet_audio_running() != 0; },
        [](const std::vector<GestureGatedAudio::Released>& voices)
        {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& v : voices)
                list.push_back(
                    {{"clip", v.Clip}, {"offset", v.Offset}, {"loop", v.Loop}, {"dropped", v.Dropped}});
            WebTestHook::Instance().Log("audio.released", {{"voices", std::move(list)}});
        });
    g.audioGate = gate.get();
    std::unique_ptr<engine::AudioBackend> audio = std::move(gate);
    g.audio = std::move(audio);
    return true;
}

bool Start(WebGame& g, WebCanvas& canvas)
{
    g.width = canvas.Width();
    g.height = canvas.Height();
    g.dpi = static_cast<float>(canvas.Dpi());
    g.pixelRatio = canvas.PixelRatio();
    g.options.Width = g.width;
    g.options.Height = g.height;
    g.options.Dpi = g.dpi;

    // Every file the game writes reaches the browser's storage; the loop's own check after each
    // frame also covers writes that do not go through Base::SafeFile.
    Base::SafeFile::SetAfterWrite([](const std::string&) { WebStorage::Instance().RequestSync(); });

    auto runtime = engine::Runtime::Create(g.options, std::move(g.audio));
    if (!runtime)
    {
        std::fprintf(stderr, "%s\n", runtime.Error().c_str());
        return false;
    }
    g.runtime = std::move(*runtime);
    g.runtime->GetInput().SetScreen(engine::Screen{g.width, g.height, g.dpi});
    // Haptics where the browser offers them. A browser may refuse a pulse (no touch on the page
    // yet, a desktop without a vibrator); the game plays on either way.
    if (quorlet_can_vibrate() != 0)
        g.runtime->App().SetVibrator(
            [](const std::vector<int>& pattern)
            { return quorlet_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0; });

    auto& hook = WebTestHook::Instance();
    if (hook.Enabled())
    {
        g.runtime->App().Events().SetListener(
            [](const nlohmann::json& entry)
            {
                const std::string type = entry.contains("type") && entry["type"].is_string()
                                             ? entry["type"].get<std::string>()
                                             : std::string("event");
                WebTestHook::Instance().Log(type, entry);
            });
        hook.SetSceneReporter(
            [&g]()
            {
                nlohmann::json texts = nlohmann::json::array();
                for (const gl::TextItem& text : g.drawList.texts)
                {
                    if (texts.size() >= MaxReportedTexts) break;
                    texts.push_back(text.text);
                }
                std::size_t transparent = static_cast<std::size_t>(
                    std::count_if(g.drawList.meshes.begin(), g.drawList.meshes.end(),
                                  [](const gl::MeshItem& m) { return m.transparent || m.color.a < 1.0f; }));
                const glm::vec4& clear = g.drawList.camera.clearColor;
                return nlohmann::json{{"meshes", g.drawList.meshes.size()},
                                      {"transparentMeshes", transparent},
                                      {"sprites", g.drawList.sprites.size()},
                                      {"texts", std::move(texts)},
                                      {"clearColor", {clear.r, clear.g, clear.b, clear.a}},
                                      {"drawCalls", g.renderer ? g.renderer->Stats().drawCalls : 0},
                                      {"quit", g.stopped},
                                      {"audioHeld", g.audioGate != nullptr ? g.audioGate->Held() : 0},
                                      {"paused", g.runtime->App().Paused()},
                                      {"gameTime", g.runtime->GetEngine().GetTime().Elapsed()},
                                      {"screen",
                                       {{"width", g.runtime->App().GetScreen().Width},
                                        {"height", g.runtime->App().GetScreen().Height},
                                        {"dpi", g.runtime->App().GetScreen().Dpi}}}};
            });
        hook.SetPlayReporter([&g]() { return PlayReport(g); });
        hook.SetListReporter([]() { return ListReport(); });
        hook.SetObjectLocator([&g](const std::string& name) { return ObjectPoint(g, name); });
    }

    g.runtime->Load(g.scene);
    quorlet_offer_update_notice();
    return true;
}

// The board in play as the page sees it: each node's grid point and its centre in CSS pixels
// from the page's top-left corner (the engine's screen is in drawing-buffer pixels, y up).
nlohmann::json PlayReport(const WebGame& g)
{
    const auto board = engine::PlayProbe::BoardInPlay();
    if (!board) return nullptr;
    const double ratio = g.pixelRatio > 0 ? g.pixelRatio : 1.0;
    nlohmann::json nodes = nlohmann::json::array();
    for (const Core::Data::Point& p : board->Nodes)
    {
        if (nodes.size() >= MaxReportedNodes) break;
        nlohmann::json node{{"x", p.x}, {"y", p.y}};
        const auto at = engine::ScriptProbe::NodeScreenPosition(p.x, p.y);
        if (at && std::isfinite(at->x) && std::isfinite(at->y))
        {
            node["cssX"] = at->x / ratio;
            node["cssY"] = (static_cast<double>(g.height) - at->y) / ratio;
        }
        else
        {
            node["cssX"] = nullptr;
            node["cssY"] = nullptr;
        }
        nodes.push_back(std::move(node));
    }
    const char* busy = engine::ScriptProbe::BusyReason();
    return nlohmann::json{{"level", board->Level},
                          {"idle", busy == nullptr},
                          {"busy", busy != nullptr ? nlohmann::json(busy) : nlohmann::json(nullptr)},
                          {"nodes", std::move(nodes)}};
}

// The level list while it is shown: the level at its centre (a tap at the page's centre opens
// it, when it is not locked), the highest unlocked level, and whether the game is at rest.
nlohmann::json ListReport()
{
    const auto list = engine::PlayProbe::ListShown();
    if (!list) return nullptr;
    const char* busy = engine::ScriptProbe::BusyReason();
    return nlohmann::json{{"level", list->Level},
                          {"unlocked", list->LastUnlocked},
                          {"idle", busy == nullptr},
                          {"busy", busy != nullptr ? nlohmann::json(busy) : nlohmann::json(nullptr)}};
}

// Whether the object is drawn on a screen-space canvas (its position is then in screen pixels).
bool OnScreenCanvas(const engine::GameObject& obj)
{
    for (const engine::Transform* t = &obj.GetTransform(); t != nullptr; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>())
            return canvas->RenderMode == engine::Canvas::Mode::ScreenSpace;
    return false;
}

// Where the active object named `name` (or else the first tagged so) is on the page, in CSS
// pixels from the top-left corner, found as the headless runner's `tap-object` finds it;
// `covered` names another object whose collider lies first under that point (a tap there reaches
// that one), null otherwise. Null when there is no such object or no camera to place it.
nlohmann::json ObjectPoint(const WebGame& g, const std::string& name)
{
    engine::Scene& scene = g.runtime->GetEngine().GetScene();
    engine::GameObject* obj = scene.Find(name);
    if (obj == nullptr) obj = scene.FindWithTag(name);
    if (obj == nullptr) return nullptr;
    const engine::Vector3 world = obj->GetTransform().Position();
    engine::Vector2 point{world.x, world.y};
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!OnScreenCanvas(*obj))
    {
        if (camera == nullptr) return nullptr;
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        point = {screen.x, screen.y};
    }
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    nlohmann::json covered = nullptr;
    if (camera != nullptr)
        if (const auto hit = engine::Physics::Raycast(
                scene, camera->ScreenPointToRay({point.x, point.y, 0.0f}), camera->FarClipPlane))
        {
            engine::GameObject& other = hit->Collider->GetGameObject();
            if (&other != obj && !other.GetTransform().IsChildOf(obj->GetTransform())) covered = other.Name();
        }
    const double ratio = g.pixelRatio > 0 ? g.pixelRatio : 1.0;
    // The collider's extent on the page, where a press is taken (null without one).
    nlohmann::json hitWidth = nullptr;
    nlohmann::json hitHeight = nullptr;
    const auto* collider = obj->GetComponent<engine::BoxCollider>();
    if (collider != nullptr && camera != nullptr && !OnScreenCanvas(*obj))
    {
        float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
        bool first = true;
        for (const float sx : {-0.5f, 0.5f})
            for (const float sy : {-0.5f, 0.5f})
            {
                const engine::Vector3 local =
                    collider->Center + engine::Vector3{sx, sy, 0.0f} * collider->Size;
                const engine::Vector3 s =
                    camera->WorldToScreenPoint(obj->GetTransform().TransformPoint(local));
                minX = first ? s.x : std::min(minX, s.x);
                maxX = first ? s.x : std::max(maxX, s.x);
                minY = first ? s.y : std::min(minY, s.y);
                maxY = first ? s.y : std::max(maxY, s.y);
                first = false;
            }
        hitWidth = (maxX - minX) / ratio;
        hitHeight = (maxY - minY) / ratio;
    }
    return nlohmann::json{{"cssX", point.x / ratio},
                          {"cssY", (static_cast<double>(g.height) - point.y) / ratio},
                          {"covered", std::move(covered)},
                          {"cssHitWidth", std::move(hitWidth)},
                          {"cssHitHeight", std::move(hitHeight)}};
}

// Says once, in the log and on the screen, that the browser keeps no saved data: when the
// storage could not be opened, or refused a copy (full, or taken away).
void CheckStorage(WebGame& g)
{
    if (g.storageNoticed) return;
    const WebStorage& storage = WebStorage::Instance();
    if (storage.GetState() != WebStorage::State::Failed && storage.SyncErrors() == 0) return;
    g.storageNoticed = true;
    engine::Application& app = g.runtime->App();
    // The game shows the notice when it listens; otherwise the page does.
    const bool gameShows = !app.NoticePosted().Empty();
    app.PostNotice(StorageNoticeId, StorageNoticeText);
    if (!gameShows) quorlet_page_notice(StorageNoticeText);
    WebTestHook::Instance().Log("storage.notice", {{"shownBy", gameShows ? "game" : "page"}});
}

void Pointer(WebGame& g, const WebPointerSample& sample)
{
    // The engine's screen has its origin at the bottom-left corner, y up.
    const glm::vec2 position{sample.x, static_cast<float>(g.height) - sample.y};
    engine::Input& input = g.runtime->GetInput();
    auto& hook = WebTestHook::Instance();
    if (!sample.touch && sample.phase == WebPointerSample::Phase::Move && !sample.pressed)
    {
        // A hovering mouse is no pointer; the game only sees where it is.
        input.SetMousePosition(position);
        return;
    }
    engine::PointerEvent event;
    event.Id = sample.touch ? sample.id : engine::PointerEvent::MouseId;
    event.Phase = ToPhase(sample.phase);
    event.Position = position;
    input.PushPointer(event);
    if (!sample.touch) input.SetMousePosition(position);
    if (hook.Enabled() && sample.phase != WebPointerSample::Phase::Move)
        hook.Log(PhaseName(sample.phase),
                 {{"id", event.Id}, {"x", position.x}, {"y", position.y}, {"touch", sample.touch}});
}

void Frame(WebGame& g, double dt)
{
    if (g.stopped) return;
    if (g.framesRun++ == 1 && g.audioGate != nullptr) g.audioGate->OpenDevice();
    g.runtime->Frame(dt);
    gl::SceneDrawList::Build(g.runtime->GetEngine().GetScene(), &g.runtime->App().Labels(), g.width, g.height,
                             g.drawList);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.renderer->Render(g.drawList, g.width, g.height);
    CheckStorage(g);
    if (g.runtime->QuitRequested())
    {
        // A page cannot close itself: save, stop the game and say so.
        g.stopped = true;
        g.runtime->Shutdown();
        WebStorage::Instance().RequestSync();
        WebLoop::ShowError("The game has ended. Reload the page to play again.");
        WebLoop::Stop();
    }
}

} // namespace

void UpdateReady()
{
    if (game == nullptr || !game->runtime || game->stopped) return;
    game->runtime->App().PostNotice(engine::Application::UpdateReadyNotice,
                                    engine::Application::UpdateReadyText);
}

bool PrefersReducedMotion()
{
    return quorlet_prefers_reduced_motion() != 0;
}

int RunWeb(const engine::RunOptions& options, const engine::SceneFactory& scene)
{
    static WebGame web;
    game = &web;
    web.options = options;
    web.scene = scene;
    // The browser's folders, whatever the command line said: assets are preloaded at
    // /assets and the storage is mounted at /data. No event file: the test hook listens.
    web.options.AssetsDir = AssetsFolder;
    web.options.DataDir = DataFolder;
    web.options.EventsFile.clear();

    WebLoopCallbacks callbacks;
    callbacks.prepare = [](WebCanvas&)
    {
        try
        {
            return Prepare(*game);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(e.what());
            return false;
        }
    };
    callbacks.start = [](WebCanvas& canvas)
    {
        try
        {
            return Start(*game, canvas);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(e.what());
            return false;
        }
    };
    callbacks.pointer = [](const WebPointerSample& sample) { Pointer(*game, sample); };
    callbacks.key = [](engine::KeyCode key, bool down) { game->runtime->GetInput().PushKey(key, down); };
    callbacks.resized = [](const WebCanvas& canvas)
    {
        game->width = canvas.Width();
        game->height = canvas.Height();
        game->dpi = static_cast<float>(canvas.Dpi());
        game->pixelRatio = canvas.PixelRatio();
        if (game->runtime)
            game->runtime->GetInput().SetScreen(engine::Screen{game->width, game->height, game->dpi});
    };
    callbacks.frame = [](double dt) { Frame(*game, dt); };
    callbacks.contextRestored = [](WebCanvas&) { return CreateRenderer(*game); };
    callbacks.paused = [](bool paused)
    {
        // Pausing flushes: whatever is pending is saved before the page may be closed from the
        // background.
        if (game->runtime && !game->stopped) game->runtime->App().SetPaused(paused);
    };

    WebLoopOptions loop;
    loop.dataFolder = DataFolder;
    WebLoop::Run(std::move(callbacks), std::move(loop));
}

} // namespace platform::web

extern "C"
{
    // The page: a new version has been fetched and waits for the next start.
    EMSCRIPTEN_KEEPALIVE void quorlet_update_ready()
    {
        platform::web::UpdateReady();
    }
}
