/*
 * Binds one model node to its scene object: chooses which body is visible, colours it, and passes
 * motion requests on to the NodeTransit on the same object. Awake caches the components, then Init
 * attaches the node; until a node is set, Position gives a default point and GetField gives null.
 * Init and Highlight share the colouriser that FindColorizer stores, which is looked up again when
 * Init swaps bodies. Motion calls that take a completion callback run it at once when there is no
 * NodeTransit, so a caller waiting for it still goes on.
 */
#include "view/board/NodeView.h"

#include "core/items/Field.h"
#include "core/items/Node.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/ArcView.h"
#include "view/board/Colorizer.h"
#include "view/board/NodeTransit.h"
#include "view/board/ScaleScript.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"
#include "view/tuning/ViewTweens.h"

namespace View::Items
{

using Core::Data::Direction;

void NodeView::Awake()
{
    _nodeScale = GetComponent<Game::ScaleScript>();
    _nodeTransit = GetComponent<Tween::NodeTransit>();
    FindColorizer();
}

// The node's colouriser: the first in the subtree (this object first) on an object without an
// arc view, so that an arc hanging under the body is never taken for the body.
void NodeView::FindColorizer()
{
    // Cleared first because the visitor reads a non-null pointer as already found; without this, a
    // second search would keep the colouriser of the body just switched off.
    _colorizer = nullptr;
    GetGameObject().ForEachInTree(
        [&](engine::GameObject& obj)
        {
            // The visitor returns nothing, so the first match wins through this guard, not by
            // ending the walk. Inactive objects are passed over, which makes the result depend on
            // which body is switched on at the time of the call.
            if (_colorizer || !obj.ActiveInHierarchy() || obj.GetComponent<ArcView>()) return;
            _colorizer = obj.GetComponent<Colorizer>();
        },
        false);
}

engine::Color NodeView::NodeColor() const
{
    return Control::GameDef::Get().NodeColor;
}
engine::Color NodeView::NodeFinalColor() const
{
    return Control::GameDef::Get().NodeFinalColor;
}

Core::Data::Point NodeView::Position() const
{
    return _node ? _node->Position() : Core::Data::Point();
}

Core::Items::Field* NodeView::GetField(Direction dir) const
{
    if (!_node) return nullptr;
    // Find gives a pointer to the stored pointer, or null when the direction has no entry, hence
    // the second dereference.
    const auto* field = _node->Fields().Find(dir);
    return field ? *field : nullptr;
}

engine::Transform* NodeView::Body() const
{
    // A node that is not final keeps Rotor even when RotorFinal is assigned.
    if (_node && _node->Final() && RotorFinal) return RotorFinal;
    return Rotor;
}

void NodeView::Init(Core::Items::Node& node, bool inStartIsland, bool levelCompleted)
{
    _node = &node;
    if (_nodeScale) _nodeScale->SetNode(node);

    // The final node shows its own body: switch bodies before anything is coloured, hung or
    // spun, so that the colour, the checkmark, the arcs and the winning spin all go to the body
    // the player sees, not to the one switched off.
    if (node.Final() && RotorFinal)
    {
        // Has to come before FindColorizer, which ignores inactive objects. The inequality test
        // below keeps the body visible when both fields name the same transform.
        RotorFinal->GetGameObject().SetActive(true);
        if (Rotor && Rotor != RotorFinal) Rotor->GetGameObject().SetActive(false);
        FindColorizer();
        if (_nodeTransit) _nodeTransit->SetRotor(&RotorFinal->GetGameObject());
    }

    if (_colorizer)
        _colorizer->SetPrimaryColor(node.Final() ? NodeFinalColor() : NodeColor());
    else
        engine::Log::Error("The node view at " + node.ToString() + " has no colouriser");
    if (!inStartIsland && !node.Final() && _colorizer) _colorizer->Darken(0.0f);
    if (node.Final())
    {
        PulseScale();
        if (levelCompleted) ShowCompleted();
    }
    // Comes after SetRotor, so the transit already holds the final body when it initialises.
    if (_nodeTransit) _nodeTransit->Init();
}

void NodeView::WaveIn(int delay, int maxDelay, std::function<void()> onComplete, float animationSpeed,
                      float delayScale)
{
    if (_nodeTransit)
        _nodeTransit->WaveIn(delay, maxDelay, std::move(onComplete), animationSpeed, delayScale);
    else if (onComplete)
        onComplete();
}

void NodeView::WaveOut(int delay, int maxDelay, float animationSpeed, float delayScale,
                       std::function<void()> onComplete, bool playSound)
{
    if (_nodeTransit)
        _nodeTransit->WaveOut(delay, maxDelay, animationSpeed, delayScale, std::move(onComplete), playSound);
    else if (onComplete)
        onComplete();
}

void NodeView::Rotate(Direction dir, std::function<void()> onComplete)
{
    if (_nodeTransit)
        _nodeTransit->Rotate90(dir, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

void NodeView::Shake(Direction dir, std::function<void()> onComplete)
{
    if (_nodeTransit)
        _nodeTransit->Shake(dir, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

void NodeView::SlightRotate(Direction dir, int arcLength)
{
    if (_nodeTransit) _nodeTransit->SlightRotate(dir, arcLength);
}

void NodeView::PushDown()
{
    if (_nodeTransit) _nodeTransit->PushDown();
}

void NodeView::WinAnimation(Direction spinDir)
{
    if (_nodeTransit) _nodeTransit->RotateFast(spinDir);
}

void NodeView::Highlight(bool enable)
{
    if ((_node && _node->Final()) || !_colorizer) return;
    if (enable)
        _colorizer->Highlight();
    else
        _colorizer->Darken();
}

void NodeView::PulseScale()
{
    engine::Transform* target = Rotor;
    // After Init has swapped the bodies this changes nothing. The test is on RotorFinal alone, so
    // calling this on a node that is not final but has one would show that body.
    if (RotorFinal)
    {
        RotorFinal->GetGameObject().SetActive(true);
        if (Rotor && Rotor != RotorFinal) Rotor->GetGameObject().SetActive(false);
        target = RotorFinal;
    }
    if (!target) return;
    // The end value is absolute, computed from the scale at the moment of the call: a body at 1.0
    // swings to 1.15 on each axis and back.
    Tween::Rules::Scale(Tweens(), target->GetGameObject(), target->LocalScale() + engine::Vector3(0.15f),
                        1.0f, Game::Setup(engine::EaseKind::InOutSine, 0.0f, -1));
}

void NodeView::ShowCompleted()
{
    engine::Transform* body = Body();
    if (!body || !CheckmarkPrefab) return;
    engine::GameObject* mark = GetScene().Instantiate(CheckmarkPrefab, body);
    if (!mark) return;
    mark->SetActive(false);
    mark->SetName("Checkmark");
    // The wave-in takes the body's first child as the checkmark.
    mark->GetTransform().SetAsFirstSibling();
    // Set after parenting, so the mark sits on the body's own origin, turned 45 degrees about z,
    // whatever placement the prefab carries.
    mark->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    mark->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
}

} // namespace View::Items
