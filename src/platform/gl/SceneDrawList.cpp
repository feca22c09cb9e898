/*
 * Flattens a scene into one frame's DrawList. Build resets the list, takes the matrices from the
 * main camera, then walks the objects once and appends an item for each enabled mesh, sprite or
 * text component, and last the immediate labels. An item under a screen-space canvas gets a matrix
 * in canvas pixels and any other a world matrix; the screenSpace flag set beside it tells the two
 * apart, so both must come from the same canvas lookup. The helpers only convert engine values and
 * leave the list alone.
 */
#include "platform/gl/SceneDrawList.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLabels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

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

// The nearest screen-space canvas above an object, or null (world space).
const engine::Canvas* ScreenCanvas(const engine::GameObject& object)
{
    // Only the canvas this lookup returns is tested. If it is in another mode the object counts as
    // world space, and the search does not go on further up.
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    return canvas != nullptr && canvas->RenderMode == engine::Canvas::Mode::ScreenSpace ? canvas : nullptr;
}

// Where an item under a screen-space canvas lands, in pixels: the canvas object's local space.
glm::mat4 InCanvas(const engine::Canvas& canvas, const engine::Transform& item)
{
    // The inverse cancels the canvas's own placement: an item at (100, 50) in the canvas's local
    // space lands on pixel (100, 50) wherever the canvas stands in the world. This needs an
    // invertible canvas matrix, so no axis of it may be scaled to zero.
    return glm::inverse(canvas.GetTransform().LocalToWorldMatrix()) * item.LocalToWorldMatrix();
}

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

// Items keep the order in which the scene visits its objects, with immediate labels after the
// scene's texts. Nothing is sorted or culled here; transparency is only recorded on the item.
void SceneDrawList::Build(const engine::Scene& scene, const engine::ScreenLabels* labels, int width,
                          int height, DrawList& out)
{
    out.Clear();
    out.screenSize = {width, height};
    // Reset before the lookup, so that without a main camera no view, position or clear colour of
    // an earlier frame stays in a reused list.
    out.camera = CameraMatrices{};
    if (const engine::Camera* camera = engine::Camera::Main(scene))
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

    scene.ForEachObject(
        [&](engine::GameObject& object)
        {
            for (const auto& component : object.Components())
            {
                // Tested per component, so one object can show its mesh while its label is
                // switched off.
                if (!component->IsActiveAndEnabled()) continue;
                if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get()))
                {
                    const auto& material = mesh->GetMaterial();
                    // A mesh without a material adds no item, as colour, emission and shader kind
                    // are all read from it.
                    if (!material) continue;
                    MeshItem item;
                    item.model = object.GetTransform().LocalToWorldMatrix();
                    item.shape = ShapeOf(mesh->Mesh);
                    item.color = Vec(material->GetColor());
                    item.emission = Vec(material->GetColor(engine::Material::EmissionColor));
                    item.lit = material->Shader() != engine::ShaderKind::Unlit;
                    item.transparent = material->IsTransparent();
                    out.meshes.push_back(item);
                }
                else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(component.get()))
                {
                    SpriteItem item;
                    const engine::Canvas* canvas = ScreenCanvas(object);
                    const glm::mat4 placed = canvas ? InCanvas(*canvas, object.GetTransform())
                                                    : object.GetTransform().LocalToWorldMatrix();
                    // The scale is multiplied on the right, so it acts in the sprite's own axes
                    // before rotation and placement: a Size of (200, 50) stretches x by 200 and y
                    // by 50, and leaves z as it is.
                    item.model = glm::scale(placed, glm::vec3(sprite->Size.x, sprite->Size.y, 1.0f));
                    item.color = Vec(sprite->SpriteColor);
                    item.screenSpace = canvas != nullptr;
                    // A picture without width or height is not attached, so the item goes into the
                    // list with its colour alone.
                    if (sprite->Picture && sprite->Picture->Width > 0 && sprite->Picture->Height > 0)
                        item.picture = sprite->Picture;
                    out.sprites.push_back(std::move(item));
                }
                else if (const auto* label = dynamic_cast<const engine::TextLabel*>(component.get()))
                {
                    // Has to come before AddText, which hands out an item already in the list;
                    // skipping later would leave an item there that belongs to no label.
                    if (label->Text.empty()) continue;
                    TextItem& item = out.AddText();
                    const engine::Canvas* canvas = ScreenCanvas(object);
                    item.model = canvas ? InCanvas(*canvas, object.GetTransform())
                                        : object.GetTransform().LocalToWorldMatrix();
                    item.text.assign(label->Text);
                    // The label's address is the key under which GlTextRenderer keeps the layout,
                    // so it must stay the same from frame to frame for the layout to be reused.
                    item.source = label;
                    item.color = Vec(label->TextColor);
                    item.size = label->FontSize;
                    item.hAlign = Horizontal(label->HAlign);
                    item.vAlign = Vertical(label->VAlign);
                    item.screenSpace = canvas != nullptr;
                }
            }
        },
        false);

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
        // With a height of 720, a label at Y = 20 gets its anchor at y = 700, and the top
        // alignment makes the text hang down from there. Alignments not handled below keep this
        // left, top placement.
        glm::vec2 anchor{l.X, h - l.Y};
        item.hAlign = HAlign::Left;
        item.vAlign = VAlign::Top;
        using Anchor = engine::ScreenLabels::Style::Anchor;
        if (l.LabelStyle.Alignment == Anchor::TopCenter)
        {
            // Centring moves the anchor as well as the alignment: X = 100 and Width = 200 put it
            // at x = 200, and the text spreads evenly to both sides.
            anchor.x += l.Width * 0.5f;
            item.hAlign = HAlign::Center;
        }
        else if (l.LabelStyle.Alignment == Anchor::MiddleCenter)
        {
            // Half the height is added while y still runs down, before the flip: with a height of
            // 720, Y = 20 and Height = 40 give 720 - 40 = 680, the middle of the rectangle.
            anchor = {l.X + l.Width * 0.5f, h - (l.Y + l.Height * 0.5f)};
            item.hAlign = HAlign::Center;
            item.vAlign = VAlign::Middle;
        }
        // A pure translation, as the font size travels separately in item.size.
        item.model = glm::translate(glm::mat4(1.0f), glm::vec3(anchor, 0.0f));
    }
}

} // namespace platform::gl
