#pragma once
// The view of one node: its object carries NodeView, a NodeTransit and a ScaleScript, and in
// its subtree the body that rolls (Rotor), on the final node optionally an alternative body
// (RotorFinal) shown instead, and the body's Colorizer.
//
//   Init(node, inStartIsland, levelCompleted)  place it; primary colour NodeColor, or
//                 NodeFinalColor on the final node; dark at once when outside the start island
//                 (the final node never darkens); the final node pulses and, when its level was
//                 won before, shows its checkmark
//   Body()        the body that is shown: RotorFinal on a final node that has one, else Rotor.
//                 Arcs that must turn with the node hang under it, the checkmark too, and the
//                 rolls and the winning spin turn it
//   WaveIn / WaveOut / Rotate / Shake / SlightRotate / PushDown / WinAnimation
//                 forwarded to the node's NodeTransit
//   Highlight(on) lit or dark state (nothing on the final node)
//   PulseScale()  endless scale pulse of the body (+0.15, 1 s, in-out sine, back and forth)
//   ShowCompleted()  the checkmark ("Checkmark", switched off until the wave-in lifts it)
//   GetField(dir) the model field leaving the node in `dir`; nullptr when it has none

#include <functional>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine
{
class Transform;
}

namespace Core::Items
{
class Field;
class Node;
} // namespace Core::Items

namespace View::Tween
{
class NodeTransit;
}

namespace View::Game
{
class ScaleScript;
}

namespace View::Items
{

class Colorizer;

class NodeView : public engine::Component
{
public:
    // Designer-set.
    engine::Transform* Rotor = nullptr;
    engine::Transform* RotorFinal = nullptr;
    engine::Template CheckmarkPrefab;

    engine::Color NodeColor() const;
    engine::Color NodeFinalColor() const;

    Core::Items::Node* Node() const { return _node; }
    void SetNode(Core::Items::Node* node) { _node = node; }
    Core::Data::Point Position() const;
    Core::Items::Field* GetField(Core::Data::Direction dir) const;

    void Init(Core::Items::Node& node, bool inStartIsland, bool levelCompleted);

    engine::Transform* Body() const;
    Colorizer* GetColorizer() const { return _colorizer; }
    View::Tween::NodeTransit* Transit() const { return _nodeTransit; }

    void WaveIn(int delay, int maxDelay, std::function<void()> onComplete, float animationSpeed,
                float delayScale);
    void WaveOut(int delay, int maxDelay, float animationSpeed, float delayScale,
                 std::function<void()> onComplete, bool playSound);
    void Rotate(Core::Data::Direction dir, std::function<void()> onComplete);
    void Shake(Core::Data::Direction dir, std::function<void()> onComplete);
    void SlightRotate(Core::Data::Direction dir, int arcLength);
    void PushDown();
    void WinAnimation(Core::Data::Direction spinDir);
    void Highlight(bool enable);
    void PulseScale();
    void ShowCompleted();

protected:
    void Awake() override;

private:
    void FindColorizer();

    View::Game::ScaleScript* _nodeScale = nullptr;
    Colorizer* _colorizer = nullptr;
    View::Tween::NodeTransit* _nodeTransit = nullptr;
    Core::Items::Node* _node = nullptr;
};

} // namespace View::Items
