#include "view/board/PuzzleScale.h"

#include <algorithm>
#include <cmath>

#include "engine/render/BoxCollider.h"
#include "engine/render/DrawBounds.h"
#include "engine/scene/GameObject.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"
#include "view/tuning/ViewTweens.h"

namespace View::Game
{

namespace
{
constexpr float DegToRad = 3.14159265358979323846f / 180.0f;
const engine::Vector3 Unrecorded{-1.0f, -1.0f, -1.0f};
} // namespace

void PuzzleScale::Awake()
{
    _collider = GetComponent<engine::BoxCollider>();
}

float PuzzleScale::Scaling() const
{
    return Control::GameDef::Get().Scaling;
}
float PuzzleScale::NodeScaling() const
{
    return Control::GameDef::Get().NodeScaling;
}
float PuzzleScale::EdgeScaling() const
{
    return Control::GameDef::Get().EdgeScaling;
}
float PuzzleScale::BoardScaling() const
{
    return Control::GameDef::Get().BoardScaling;
}
float PuzzleScale::BoardPadding() const
{
    return Control::GameDef::Get().BoardPadding;
}
engine::Vector3 PuzzleScale::BoardRotation() const
{
    return Control::GameDef::Get().BoardRotation;
}
engine::Vector2 PuzzleScale::Margin() const
{
    return NodeScaling() * engine::Vector2(2.0f, 3.0f);
}

void PuzzleScale::Init(Core::Data::Point /*startNode*/, Core::Data::Point boardSize)
{
    engine::Transform& t = GetTransform();
    // Sizes are 32-bit on the grid; as floats they only lose precision, never wrap.
    Dimensions = engine::Vector2(static_cast<float>(static_cast<std::int64_t>(boardSize.x)),
                                 static_cast<float>(static_cast<std::int64_t>(boardSize.y))) *
                 Scaling();
    t.SetLocalEulerAngles(BoardRotation());
    Offset = -Dimensions / 2.0f;

    if (InitialPosition == Unrecorded)
    {
        InitialPosition = t.LocalPosition();
        t.SetLocalPosition(FramedPosition());
    }
    Tween::Rules::MoveLocal(Tweens(), GetGameObject(), FramedPosition(),
                            Control::GameDef::Get().MotionTime(1.0f), Setup(engine::EaseKind::InOutSine));

    PuzzleInit.Invoke();
    SizeCollider();
    SizeDrawBounds();
}

void PuzzleScale::SizeDrawBounds()
{
    auto* bounds = GetComponent<engine::DrawBounds>();
    if (bounds == nullptr) return;
    // Everything of the board stays near it: items wave in and out over their travel, the
    // hand and the caption stand a little in front of and above it, and the caption hides far
    // to the side (along x, where boards never stand beside each other in the list, so the
    // box may reach far that way at no cost).
    const Control::GameDef& def = Control::GameDef::Get();
    const float near = std::max(def.WaveInTravel, def.WaveOutTravel) + 2.0f * Scaling() + 2.0f;
    bounds->Centre = engine::Vector3(Dimensions.x / 2.0f, Dimensions.y / 2.0f, 0.0f);
    bounds->HalfExtent =
        engine::Vector3(Dimensions.x / 2.0f + near + 60.0f, Dimensions.y / 2.0f + near, near);
    bounds->SetEnabled(true);
}

engine::Vector3 PuzzleScale::FramedPosition() const
{
    // The board turns about its corner node (the object's origin); the offset is taken along the
    // turned board, so the board's centre, not its corner, lands on the first position. Without
    // a tilt this is the first position + Offset.
    const engine::Vector3 offset(Offset.x, Offset.y, 0.0f);
    return InitialPosition + GetTransform().LocalRotation() * offset;
}

engine::Vector2 PuzzleScale::FramedDimensions() const
{
    // The tilted board's outline as the parent's x-y plane (the camera's view) sees it: the box
    // around its four turned corners. A board turned about x and y is wider on screen than flat
    // (its far row leans sideways), so a fit of the flat size cuts its far corner off.
    const engine::Quaternion turn = GetTransform().LocalRotation();
    engine::Vector2 low(0.0f);
    engine::Vector2 high(0.0f);
    for (const engine::Vector2 corner :
         {engine::Vector2(Dimensions.x, 0.0f), engine::Vector2(0.0f, Dimensions.y), Dimensions})
    {
        const engine::Vector3 p = turn * engine::Vector3(corner.x, corner.y, 0.0f);
        low = glm::min(low, engine::Vector2(p.x, p.y));
        high = glm::max(high, engine::Vector2(p.x, p.y));
    }
    return high - low;
}

float PuzzleScale::HeldArcReach() const
{
    // The framed outline's top edge, as FramedDimensions turns the board's corners.
    const engine::Quaternion turn = GetTransform().LocalRotation();
    float top = 0.0f;
    for (const engine::Vector2 corner :
         {engine::Vector2(Dimensions.x, 0.0f), engine::Vector2(0.0f, Dimensions.y), Dimensions})
        top = std::max(top, (turn * engine::Vector3(corner.x, corner.y, 0.0f)).y);
    // A held arc stands out of its node towards the camera (the board's -z), its full length and
    // half its thickness; the turn leans that up the screen.
    float reach = 0.0f;
    for (const ArcEnd& end : ArcEnds)
    {
        const engine::Vector3 tip(static_cast<float>(end.Node.x) * Scaling(),
                                  static_cast<float>(end.Node.y) * Scaling(),
                                  -(static_cast<float>(end.Length) * Scaling() + NodeScaling() * 0.5f));
        reach = std::max(reach, (turn * tip).y - top);
    }
    return reach;
}

engine::Vector3 PuzzleScale::TiltShift() const
{
    const engine::Vector3 e = GetTransform().EulerAngles();
    return engine::Vector3(std::sin(e.y * DegToRad), -std::sin(e.x * DegToRad), 0.0f) / 2.0f;
}

void PuzzleScale::SizeCollider()
{
    if (!_collider) _collider = GetComponent<engine::BoxCollider>();
    if (!_collider) return;
    const engine::Vector3 e = GetTransform().EulerAngles();
    const engine::Vector2 tilt(std::sin(e.y * DegToRad), std::sin(e.x * DegToRad));
    const float node = NodeScaling();
    _collider->Size =
        engine::Vector3(Dimensions.x + 4.0f * node + tilt.x, Dimensions.y + 4.0f * node + tilt.y, 0.0f);
    _collider->Center = engine::Vector3(-Offset.x, -Offset.y, 0.0f) +
                        engine::Vector3(0.0f, 0.0f, -1.0f) * node / 2.0f +
                        engine::Vector3(tilt.x, -tilt.y, 0.0f) / 2.0f;
}

} // namespace View::Game
