#include "view/hud/ButtonsVeil.h"

#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hud/ScreenAnchor.h"

namespace View::Control
{

namespace
{
// Past the screen's edges, beyond any safe margin.
constexpr float Overhang = 2.0f;
// Behind the buttons' bodies, which stand half a unit deep at most.
constexpr float Depth = 0.6f;
constexpr float StepDepth = 0.01f;
} // namespace

ButtonsVeil& ButtonsVeil::Build(engine::Scene& scene, engine::Transform& anchor)
{
    engine::GameObject& veil = scene.CreateGameObject("ButtonsVeil", &anchor);
    // Layer k (0 the solid one) reaches k fade steps further. Their alphas stack so that the
    // edge's rings show 1/n, 2/n, ... of the colour: ring j (counted from the outside) lies under
    // layers 1..j, and 1 - (1 - a_1)...(1 - a_j) = j / n gives a_j = 1 / (n - j + 1).
    const int n = FadeSteps + 1;
    std::vector<engine::MeshRenderer*> layers;
    for (int k = FadeSteps; k >= 0; --k)
    {
        const float grow = FadeWidth * static_cast<float>(k) / static_cast<float>(FadeSteps);
        const float width = SolidWidth + grow + Overhang;
        const float height = SolidHeight + grow + Overhang;
        engine::GameObject& layer = scene.CreateGameObject("Veil " + std::to_string(k), &veil.GetTransform());
        layer.GetTransform().SetLocalPosition(
            {Overhang - width / 2.0f, height / 2.0f - Overhang, Depth + StepDepth * static_cast<float>(k)});
        layer.GetTransform().SetLocalScale({width, height, 0.01f});
        const int ring = FadeSteps + 1 - k; // 1 for the largest layer
        const float alpha = k == 0 ? 1.0f : 1.0f / static_cast<float>(n - ring + 1);
        auto& renderer = layer.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
        renderer.GetMaterial()->SetShader(engine::ShaderKind::Unlit);
        renderer.GetMaterial()->SetColor(engine::Color{0.0f, 0.0f, 0.0f, alpha});
        layers.push_back(&renderer);
    }
    ButtonsVeil& self = veil.AddComponent<ButtonsVeil>();
    self._layers = std::move(layers);
    return self;
}

engine::Vector2 ButtonsVeil::Reach(const engine::Screen& screen)
{
    const float m = ScreenAnchor::SafeMargin(screen);
    const float unit = ScreenAnchor::PixelsPerUnit(screen);
    return {m + (SolidWidth + FadeWidth) * unit, m + (SolidHeight + FadeWidth) * unit};
}

void ButtonsVeil::Update()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const engine::Color back = camera->BackgroundColor;
    for (engine::MeshRenderer* renderer : _layers)
    {
        const auto& material = renderer->GetMaterial();
        if (!material) continue;
        const engine::Color now = material->GetColor();
        if (now.r != back.r || now.g != back.g || now.b != back.b)
            material->SetColor(engine::Color{back.r, back.g, back.b, now.a});
    }
}

} // namespace View::Control
