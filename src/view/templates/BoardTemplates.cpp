/*
 * Describes the pieces of a board as templates, each a name with a builder that creates the object
 * in the scene it is given. The builders read their colours from GameDef::Get() when they run, not
 * when the template is made, so tuning applied in between still reaches them. Node and arc views
 * carry the checkmark and marker templates along for later use. BuildPuzzleObject assembles the
 * board object itself, handing the node, arc, field and grid line templates to the item pool and
 * the grid point template to the lattice. It attaches the spawner last because the spawner looks
 * for the others.
 */
#include "view/templates/BoardTemplates.h"

#include "engine/math/Color.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/ArcView.h"
#include "view/board/BoardPalette.h"
#include "view/board/Colorizer.h"
#include "view/board/FieldView.h"
#include "view/board/GameBoardAudio.h"
#include "view/board/GridTransit.h"
#include "view/board/HsbColor.h"
#include "view/board/ItemPool.h"
#include "view/board/LatticeView.h"
#include "view/board/NodeTransit.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/board/ScaleScript.h"
#include "view/tuning/GameDef.h"

#include <cmath>

namespace View::Templates
{

namespace
{

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::Scene;
using engine::ShaderKind;
using engine::Vector3;

constexpr Color CheckmarkColor = Color::FromBytes(245, 250, 240, 255);

// Hands the renderer back so that a caller can set more of its material, as FieldTemplate does
// with the emission colour.
MeshRenderer& AddMesh(GameObject& obj, MeshKind mesh, ShaderKind shader, Color color)
{
    auto& renderer = obj.AddComponent<MeshRenderer>(mesh);
    renderer.GetMaterial()->SetShader(shader);
    renderer.GetMaterial()->SetColor(color);
    return renderer;
}

} // namespace

engine::Template CheckmarkTemplate()
{
    return engine::Template(
        "Checkmark",
        [](Scene& scene) -> GameObject&
        {
            // The mark hangs turned 45 degrees under the final node's body, itself a diamond turned
            // 45 degrees: its "Tick" takes that quarter turn back, so the tick stands upright on
            // screen, a short stroke down to the right and a long one up to the right.
            GameObject& root = scene.CreateGameObject("Checkmark");
            GameObject& tick = scene.CreateGameObject("Tick", &root.GetTransform());
            // The two turns of 45 degrees add up to 90, which this cancels. The stroke angles
            // below can therefore be read as screen angles.
            tick.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
            // Both strokes start at this corner. The short one ends near (-0.27, 0.0) and the long
            // one near (0.23, 0.23), so the mark sits roughly centred on its parent. Moving the
            // corner or changing a length shifts that balance.
            const Vector3 corner{-0.1f, -0.17f, 0.0f};
            constexpr float Thickness = 0.13f;
            const auto stroke = [&](const char* name, float degrees, float length)
            {
                // From a little behind the corner (so the strokes join) out to `length`.
                const float a = glm::radians(degrees);
                const Vector3 along{std::cos(a), std::sin(a), 0.0f};
                GameObject& bar = scene.CreateGameObject(name, &tick.GetTransform());
                // A box is placed by its middle, so the position is half way between the two ends.
                // For the short stroke the middle lies at (0.24 - 0.065) / 2 = 0.0875 and the box
                // is 0.24 + 0.065 = 0.305 long, which reaches from -0.065 behind the corner to
                // 0.24. Position and scale must change together, or the far end no longer falls at
                // `length`.
                bar.GetTransform().SetLocalPosition(corner + along * ((length - Thickness * 0.5f) * 0.5f));
                bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
                bar.GetTransform().SetLocalScale({length + Thickness * 0.5f, Thickness, 0.14f});
                AddMesh(bar, MeshKind::Box, ShaderKind::Unlit, CheckmarkColor);
            };
            stroke("Short", 135.0f, 0.24f);
            stroke("Long", 50.0f, 0.52f);
            return root;
        });
}

engine::Template MarkerTemplate()
{
    return engine::Template("Marker",
                            [](Scene& scene) -> GameObject&
                            {
                                GameObject& marker = scene.CreateGameObject("Marker");
                                // A thin plate across the X axis. Under a parent scaled like the
                                // arc, 0.34 across, it measures 1.15 * 0.34 = 0.391 and so stands
                                // out about 0.026 on each side.
                                marker.GetTransform().SetLocalScale({0.04f, 1.15f, 1.15f});
                                AddMesh(marker, MeshKind::Box, ShaderKind::Lit,
                                        Color::FromBytes(120, 140, 140, 255));
                                return marker;
                            });
}

// The root keeps no mesh and no scale of its own; size, turn and colour belong to the two bodies
// below it. Anything hung under a body takes on that body's scale and rotation.
engine::Template NodeTemplate()
{
    return engine::Template(
        "NodeView",
        [](Scene& scene) -> GameObject&
        {
            const Control::GameDef& def = Control::GameDef::Get();
            GameObject& root = scene.CreateGameObject("NodeView");
            auto& view = root.AddComponent<Items::NodeView>();
            root.AddComponent<Tween::NodeTransit>();
            root.AddComponent<Game::ScaleScript>();

            // The body: first colouriser of the subtree, so the transit finds it.
            GameObject& rotor = scene.CreateGameObject("Rotor", &root.GetTransform());
            rotor.GetTransform().SetLocalScale(Vector3(RotorWidth));
            AddMesh(rotor, MeshKind::BevelledBox, ShaderKind::Lit, def.NodeColor);
            rotor.AddComponent<Items::Colorizer>(true);

            // The final node's body: a diamond that stands out from the cubes.
            GameObject& rotorFinal = scene.CreateGameObject("RotorFinal", &root.GetTransform());
            // Turned by 45 degrees, a square of 0.85 measures 0.85 * 1.414 = 1.2 across its
            // corners, so before bevelling the diamond reaches about a fifth beyond the cube's
            // width while its sides are shorter.
            rotorFinal.GetTransform().SetLocalScale(Vector3(RotorWidth * 0.85f));
            rotorFinal.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
            AddMesh(rotorFinal, MeshKind::BevelledBox, ShaderKind::Lit, def.NodeFinalColor);
            rotorFinal.AddComponent<Items::Colorizer>(true);
            // Both bodies exist in every node, and the plain one is the one that starts active.
            // Showing the final body means switching the two, with no need to build anything.
            rotorFinal.SetActive(false);

            view.Rotor = &rotor.GetTransform();
            view.RotorFinal = &rotorFinal.GetTransform();
            // Stores the template without building a mark; its builder runs when the view
            // instantiates it.
            view.CheckmarkPrefab = CheckmarkTemplate();
            return root;
        });
}

engine::Template ArcTemplate()
{
    return engine::Template("ArcView",
                            [](Scene& scene) -> GameObject&
                            {
                                GameObject& arc = scene.CreateGameObject("ArcView");
                                // X is the long axis and the section is a square of 0.34. The
                                // scale sits on the arc object itself, so its children inherit it
                                // and must allow for it in their own sizes.
                                arc.GetTransform().SetLocalScale({1.0f, 0.34f, 0.34f});
                                AddMesh(arc, MeshKind::BevelledBox, ShaderKind::Lit,
                                        Control::GameDef::Get().ArcColor);
                                arc.AddComponent<Items::ArcView>().MarkerPrefab = MarkerTemplate();
                                arc.AddComponent<Game::ScaleScript>();
                                arc.AddComponent<Items::Colorizer>();
                                return arc;
                            });
}

engine::Template FieldTemplate()
{
    return engine::Template(
        "FieldView",
        [](Scene& scene) -> GameObject&
        {
            const Control::GameDef& def = Control::GameDef::Get();
            GameObject& field = scene.CreateGameObject("FieldView");
            // A flat strip: full length along X, 0.6 wide and just 0.08 deep.
            field.GetTransform().SetLocalScale({1.0f, 0.6f, 0.08f});
            auto& renderer = AddMesh(field, MeshKind::Box, ShaderKind::Transparent, def.FieldColor);
            // AddMesh sets the base colour alone. Emission is a separate material property and has
            // to be given the same colour here, or it would keep its default.
            renderer.GetMaterial()->SetColor(engine::Material::EmissionColor, def.FieldColor);
            field.AddComponent<Items::FieldView>();
            field.AddComponent<Game::ScaleScript>();
            field.AddComponent<Items::Colorizer>();
            return field;
        });
}

// No scale is set, unlike for the grid point, so the length and thickness of a line are left to
// the code that places it.
engine::Template GridLineTemplate()
{
    return engine::Template("GridLine",
                            [](Scene& scene) -> GameObject&
                            {
                                GameObject& line = scene.CreateGameObject("GridLine");
                                AddMesh(line, MeshKind::Box, ShaderKind::Lit,
                                        Control::GameDef::Get().GridLineColor);
                                line.AddComponent<Items::Colorizer>();
                                line.AddComponent<Tween::GridTransit>();
                                return line;
                            });
}

engine::Template GridPointTemplate()
{
    return engine::Template("GridPoint",
                            [](Scene& scene) -> GameObject&
                            {
                                GameObject& point = scene.CreateGameObject("GridPoint");
                                point.GetTransform().SetLocalScale(Vector3(GridPointWidth));
                                AddMesh(point, MeshKind::Sphere, ShaderKind::Lit,
                                        Control::GameDef::Get().GridPointColor);
                                point.AddComponent<Items::Colorizer>();
                                point.AddComponent<Tween::GridTransit>();
                                return point;
                            });
}

// Fills the given record in place, so it should run before pieces are built from that record.
void ApplyDesignerTuning(Control::GameDef& def)
{
    // The record's own colours, with the node state materials made from them.
    Items::BoardPalette::Of(def).ApplyTo(def);
    // These are the same constants that NodeTemplate and GridPointTemplate build with. Writing
    // them into the record keeps code that measures by GameDef in step with the real meshes, so a
    // new size belongs in the constant, not in the record.
    def.RotorWidth = RotorWidth;
    def.GridPointWidth = GridPointWidth;
}

// The result has no PuzzleState or PuzzleView. A PuzzleView added later must go on this same
// object, since it looks for PuzzleScale there.
GameObject& BuildPuzzleObject(Scene& scene, engine::Transform* parent, std::string name)
{
    GameObject& puzzle = scene.CreateGameObject(std::move(name), parent);
    puzzle.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(1.0f, 1.0f, 0.0f));
    puzzle.AddComponent<Game::PuzzleScale>();
    // Sized and switched on by the scale once it knows the board.
    puzzle.AddComponent<engine::DrawBounds>().SetEnabled(false);
    // The pool is attached first and given its templates afterwards, so nothing may ask it for a
    // piece before these four assignments are done.
    auto& pool = puzzle.AddComponent<Game::ItemPool>();
    pool.NodePrefab = NodeTemplate();
    pool.ArcPrefab = ArcTemplate();
    pool.FieldPrefab = FieldTemplate();
    pool.GridLinePrefab = GridLineTemplate();
    puzzle.AddComponent<Control::GameBoardAudio>();

    // A child of the puzzle, so the lattice follows the board's position and scale. Its points
    // come from its own template and not from the pool.
    GameObject& latticeObject = scene.CreateGameObject("Lattice", &puzzle.GetTransform());
    auto& lattice = latticeObject.AddComponent<Game::LatticeView>();
    lattice.GridPointPrefab = GridPointTemplate();

    // Last: the spawner finds its companions and the lattice when it awakes.
    puzzle.AddComponent<Game::PuzzleSpawner>();
    return puzzle;
}

} // namespace View::Templates
