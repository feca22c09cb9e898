#include "platform/gl/SceneDrawList.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLabels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "platform/gl/ViewVolume.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform::gl
{
namespace
{

glm::vec4 Vec(const engine::Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

// Values other than Left and Right come out centred, so an unexpected alignment still gives a
// usable one.
HAlign Horizontal(engine::TextLabel::HorizontalAlign a)
{
    switch (a)
    {
    case engine::TextLabel::HorizontalAlign::Left:
        return HAlign::Left;
    case engine::TextLabel::HorizontalAlign::Right:
        return HAlign::Right;
    default:
        return HAlign::Center;
    }
}

VAlign Vertical(engine::TextLabel::VerticalAlign a)
{
    switch (a)
    {
    case engine::TextLabel::VerticalAlign::Top:
        return VAlign::Top;
    case engine::TextLabel::VerticalAlign::Bottom:
        return VAlign::Bottom;
    default:
        return VAlign::Middle;
    }
}

// One frame's walk over the scene, depth first in tree order (the order items are listed in,
// which the renderer keeps among equals). What a subtree needs from above it travels down as
// arguments: the screen-space canvas it draws on (with that canvas's inverse matrix, taken once
// a frame) and nothing else, so no object looks up its ancestors. A subtree whose DrawBounds
// lies wholly off the camera's view is left at its root.
class Walk
{
public:
    Walk(DrawList& out, bool hasCamera)
        : _out(out), _view(out.camera.projection * out.camera.view), _hasCamera(hasCamera)
    {
    }

    void Visit(const engine::GameObject& object, const engine::Canvas* canvas, const glm::mat4* canvasInverse)
    {
        if (!object.ActiveInHierarchy()) return;
        const auto& components = object.Components();
        const engine::Transform& transform = object.GetTransform();
        glm::mat4 inverse;
        for (const auto& component : components)
        {
            const engine::Component::DrawKind kind = component->GetDrawKind();
            if (kind == engine::Component::DrawKind::Bounds)
            {
                if (_hasCamera && component->IsActiveAndEnabled())
                {
                    const auto& bounds = static_cast<const engine::DrawBounds&>(*component);
                    if (!_view.MayShow(transform.LocalToWorldMatrix(), bounds.Centre, bounds.HalfExtent))
                        return;
                }
            }
            else if (kind == engine::Component::DrawKind::Canvas && !component->Destroying())
            {
                // The nearest canvas decides, enabled or not, as a look-up upwards would.
                const auto& c = static_cast<const engine::Canvas&>(*component);
                if (c.RenderMode == engine::Canvas::Mode::ScreenSpace)
                {
                    inverse = glm::inverse(transform.LocalToWorldMatrix());
                    canvas = &c;
                    canvasInverse = &inverse;
                }
                else
                {
                    canvas = nullptr;
                    canvasInverse = nullptr;
                }
                break; // the first canvas of the object is the one found
            }
        }
        for (const auto& component : components)
        {
            const engine::Component::DrawKind kind = component->GetDrawKind();
            if (kind == engine::Component::DrawKind::None || kind == engine::Component::DrawKind::Canvas ||
                kind == engine::Component::DrawKind::Bounds || !component->IsActiveAndEnabled())
                continue;
            if (kind == engine::Component::DrawKind::Mesh)
                AddMesh(static_cast<const engine::MeshRenderer&>(*component), transform);
            else if (kind == engine::Component::DrawKind::Sprite)
                AddSprite(static_cast<const engine::SpriteRenderer&>(*component), transform, canvas,
                          canvasInverse);
            else
                AddText(static_cast<const engine::TextLabel&>(*component), transform, canvas, canvasInverse);
        }
        // Index loop, as the scene's own walk: a child added on the way is visited too.
        const auto& children = transform.Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            Visit(children[i]->GetGameObject(), canvas, canvasInverse);
    }

private:
    static glm::mat4 Placed(const engine::Transform& item, const glm::mat4* canvasInverse)
    {
        // Under a screen-space canvas an item lands in pixels: the canvas object's local space.
        return canvasInverse ? *canvasInverse * item.LocalToWorldMatrix() : item.LocalToWorldMatrix();
    }

    void AddMesh(const engine::MeshRenderer& mesh, const engine::Transform& transform)
    {
        const auto& material = mesh.GetMaterial();
        if (!material) return;
        MeshItem& item = _out.meshes.emplace_back();
        item.model = transform.LocalToWorldMatrix();
        item.shape = SceneDrawList::ShapeOf(mesh.Mesh);
        item.color = Vec(material->GetColor());
        item.emission = Vec(material->GetColor(engine::Material::EmissionColorId));
        item.lit = material->Shader() != engine::ShaderKind::Unlit;
        item.transparent = material->IsTransparent();
    }

    void AddSprite(const engine::SpriteRenderer& sprite, const engine::Transform& transform,
                   const engine::Canvas* canvas, const glm::mat4* canvasInverse)
    {
        SpriteItem& item = _out.sprites.emplace_back();
        item.model =
            glm::scale(Placed(transform, canvasInverse), glm::vec3(sprite.Size.x, sprite.Size.y, 1.0f));
        item.color = Vec(sprite.SpriteColor);
        item.screenSpace = canvas != nullptr;
        if (sprite.Picture && sprite.Picture->Width > 0 && sprite.Picture->Height > 0)
            item.picture = sprite.Picture;
    }

    void AddText(const engine::TextLabel& label, const engine::Transform& transform,
                 const engine::Canvas* canvas, const glm::mat4* canvasInverse)
    {
        if (label.Text.empty()) return;
        TextItem& item = _out.AddText();
        item.model = Placed(transform, canvasInverse);
        item.text.assign(label.Text);
        item.source = &label;
        item.color = Vec(label.TextColor);
        item.size = label.FontSize;
        item.hAlign = Horizontal(label.HAlign);
        item.vAlign = Vertical(label.VAlign);
        item.screenSpace = canvas != nullptr;
    }

    DrawList& _out;
    ViewVolume _view;
    bool _hasCamera;
};

} // namespace

MeshShape SceneDrawList::ShapeOf(engine::MeshKind kind)
{
    switch (kind)
    {
    case engine::MeshKind::Box:
        return MeshShape::Box;
    case engine::MeshKind::BevelledBox:
        return MeshShape::BevelledBox;
    case engine::MeshKind::Cylinder:
        return MeshShape::Cylinder;
    case engine::MeshKind::Sphere:
        return MeshShape::Sphere;
    case engine::MeshKind::Quad:
        return MeshShape::Quad;
    case engine::MeshKind::Line:
        return MeshShape::Line;
    }
    // Reached only by a value outside the enumerators above. The switch has no default, which lets
    // a compiler warn when a new MeshKind is not mapped.
    return MeshShape::Box;
}

void SceneDrawList::Build(const engine::Scene& scene, const engine::ScreenLabels* labels, int width,
                          int height, DrawList& out)
{
    out.Clear();
    out.screenSize = {width, height};
    out.camera = CameraMatrices{};
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (camera != nullptr)
    {
        const engine::Transform& t = camera->GetTransform();
        out.camera.view = camera->WorldToCameraMatrix();
        out.camera.projection = camera->ProjectionMatrix();
        out.camera.position = t.Position();
        out.camera.forward = t.Forward();
        out.camera.clearColor = Vec(camera->BackgroundColor);
    }
    else
    {
        // Nothing looks at the scene: only screen-space items show, on black.
        out.camera.projection = glm::mat4(0.0f);
    }

    Walk walk(out, camera != nullptr);
    for (const engine::Transform* root : scene.Roots())
        walk.Visit(root->GetGameObject(), nullptr, nullptr);

    if (labels == nullptr) return;
    // Immediate labels give rectangles from the top-left corner, y down; screen items are
    // placed from the bottom-left corner, y up.
    const float h = static_cast<float>(height);
    for (const auto& l : labels->Labels())
    {
        TextItem& item = out.AddText();
        item.text.assign(l.Text);
        // An immediate label is drawn anew every frame; its place in the list stands for it.
        item.source = &l;
        item.screenSpace = true;
        item.size = l.LabelStyle.FontSize;
        item.color = Vec(l.LabelStyle.TextColor);
        glm::vec2 anchor{l.X, h - l.Y};
        item.hAlign = HAlign::Left;
        item.vAlign = VAlign::Top;
        using Anchor = engine::ScreenLabels::Style::Anchor;
        if (l.LabelStyle.Alignment == Anchor::TopCenter)
        {
            anchor.x += l.Width * 0.5f;
            item.hAlign = HAlign::Center;
        }
        else if (l.LabelStyle.Alignment == Anchor::MiddleCenter)
        {
            anchor = {l.X + l.Width * 0.5f, h - (l.Y + l.Height * 0.5f)};
            item.hAlign = HAlign::Center;
            item.vAlign = VAlign::Middle;
        }
        item.model = glm::translate(glm::mat4(1.0f), glm::vec3(anchor, 0.0f));
    }
}

} // namespace platform::gl
