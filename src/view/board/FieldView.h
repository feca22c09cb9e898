#pragma once
// The view of one field, the gap between two nodes: invisible until the board highlights it
// (the player may push the held arc onto it), then pulsing in alpha, scale and emission.
//
//   Init(field, parent, connected)  place it between its nodes; primary colour FieldColor,
//                   faded out at once
//   Highlight(true)  alpha pulse around FieldColor's alpha (+0.1), scale pulse (+5 %) and
//                   emission pulse (0.7..1.1 of the base), each 0.6 s each way
//   Highlight(false) stops every pulse (the emission pulse by its id: it is not tied to the
//                   object) and fades out, back to the placed scale
//   PulseScale(time) the scale and emission pulses; nothing while the scale pulse runs
// The emission pulse is also stopped when the field's object goes, so it never outlives it.

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine
{
class Renderer;
}

namespace Core::Items
{
class Field;
}

namespace View::Game
{
class ScaleScript;
}

namespace View::Items
{

class Colorizer;
class NodeView;

class FieldView : public engine::Component
{
public:
    engine::Color FieldColor() const;

    Core::Items::Field* Field() const { return _field; }
    void SetField(Core::Items::Field* field) { _field = field; }
    NodeView* ParentNode() const { return _parentNode; }
    void SetParentNode(NodeView* node) { _parentNode = node; }
    NodeView* ConnectedNode() const { return _connectedNode; }
    void SetConnectedNode(NodeView* node) { _connectedNode = node; }

    void Init(Core::Items::Field& field, NodeView* parent, NodeView* connected);
    void Highlight(bool enable);
    void PulseScale(float time);

    Colorizer* GetColorizer() const { return _colorizer; }
    int ScalePulseId() const { return _scalePulseId; }
    int EmissionPulseId() const { return _emissionPulseId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    View::Game::ScaleScript* _fieldScale = nullptr;
    Colorizer* _colorizer = nullptr;
    engine::Renderer* _renderer = nullptr;
    engine::Vector3 _initScale{1.0f};
    engine::Color _initEmissionColor{};
    int _scalePulseId = 0;
    int _emissionPulseId = 0;
    Core::Items::Field* _field = nullptr;
    NodeView* _parentNode = nullptr;
    NodeView* _connectedNode = nullptr;
};

} // namespace View::Items
