/*
 * Turns a model item's grid data into the local transform of its view. A node's transform is set
 * outright, while arcs and fields both pass length and direction to SetItem, which stretches the
 * scale already there. Each call looks up the PuzzleScale again, so the view follows the board it
 * hangs under at that moment.
 */
#include "view/board/ScaleScript.h"

#include "core/data/DirectionExtensions.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"
#include "engine/scene/GameObject.h"
#include "view/board/PuzzleScale.h"
#include "view/tuning/GameDef.h"

namespace View::Game
{

using Core::Data::DirectionExtensions;

namespace
{
// Scaling and NodeScaling come through the board's PuzzleScale when the view hangs under one,
// else straight from the tuning record (a lone view in a test); both read the same record.
float ScalingOf(const PuzzleScale* scale)
{
    return scale ? scale->Scaling() : Control::GameDef::Get().Scaling;
}
float NodeScalingOf(const PuzzleScale* scale)
{
    return scale ? scale->NodeScaling() : Control::GameDef::Get().NodeScaling;
}
} // namespace

void ScaleScript::SetNode(const Core::Items::Node& node)
{
    _puzzleScale = GetComponentInParent<PuzzleScale>(true);
    const float scaling = ScalingOf(_puzzleScale);
    engine::Transform& t = GetTransform();
    const Core::Data::Point p = node.Position();
    t.SetLocalPosition(engine::Vector3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f) * scaling);
    t.SetLocalScale(engine::Vector3(1.0f) * NodeScalingOf(_puzzleScale));
    t.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    Length = 0.0f;
}

void ScaleScript::SetArc(const Core::Items::Arc& arc)
{
    SetItem(arc.Length(), arc.Direction());
}

void ScaleScript::SetField(const Core::Items::Field& field)
{
    SetItem(field.Length(), field.Direction());
}

void ScaleScript::SetItem(int length, Core::Data::Direction dir)
{
    _puzzleScale = GetComponentInParent<PuzzleScale>(true);
    const float scaling = ScalingOf(_puzzleScale);
    const float l = static_cast<float>(length);
    const engine::Vector3 puzzleScale =
        _puzzleScale ? _puzzleScale->GetTransform().LocalScale() : engine::Vector3(1.0f);
    const engine::Vector3 s =
        engine::Vector3(scaling * l - NodeScalingOf(_puzzleScale), 1.0f, 1.0f) * puzzleScale;

    engine::Transform& t = GetTransform();
    t.SetLocalPosition(DirectionExtensions::Vector(dir) * (l / 2.0f * scaling));
    // Multiplies the template's own scale, so that scale must still be in place: a second call
    // would stretch the view again.
    t.SetLocalScale(t.LocalScale() * s);
    t.SetLocalRotation(DirectionExtensions::Rotation(dir));
    Length = l * 0.5f * scaling;
}

} // namespace View::Game
