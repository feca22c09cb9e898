#pragma once
// The view of one arc. It hangs under the node view at its position when spawned; the board's
// move animation later hangs it under a node's body so that it rolls with the node.
//
//   Init(arc, parent, inStartIsland)  place it on its field; primary colour ArcColor, dark at
//                   once outside the start island
//   Highlight(on)   lit or dark
//   PushSound() / PullSound() / MoveSound()   by length: 1 High, 2 Mid, 3+ Low (push and pull
//                   at MoveVolume; a hop at 0.5 for length 1, else 1)
//   MoveTo(node, onComplete)   one hop: re-hang under the node keeping the world placement,
//                   sound, then a world move onto the node and a local lift to -Length, both
//                   ArcMoveTime with ArcMoveEase; an arc already under that node's body
//                   completes at once, silently
//   MoveTo(nodes, onComplete)  hops along the nodes, one after the other
//   ResetParent()   back under Parent, keeping the world placement
//   CreateMarkers() length marks from MarkerPrefab (length - 1 of them)
//   ShowHeld(on)    the look of the arc the player holds: standing in its node, it glows in its
//                   own colour (HeldGlow of ArcColor added to every face), so that its side faces,
//                   which the light barely reaches, read as the arc picked up rather than as a
//                   dark slab; off when it lies on a field again. While held its object is
//                   named HeldName ("HeldArc"), then takes its own name back

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/tween/EaseKind.h"

namespace engine
{
class Transform;
}

namespace Core::Items
{
class Arc;
}

namespace View::Game
{
class ScaleScript;
}

namespace View::Items
{

class Colorizer;
class NodeView;

class ArcView : public engine::Component
{
public:
    static constexpr float MoveVolume = 0.3f;
    // The share of the arc's colour a held arc adds to its shading: its side faces, lit by the
    // ambient light alone, then show about three quarters of the colour.
    static constexpr float HeldGlow = 0.42f;
    static constexpr std::string_view HeldName = "HeldArc";

    // Designer-set.
    engine::Template MarkerPrefab;

    float ArcMoveTime() const;
    engine::EaseKind ArcMoveEase() const;

    engine::Transform* Parent() const { return _parent; }
    void SetParent(engine::Transform* parent) { _parent = parent; }
    Core::Items::Arc* Arc() const { return _arc; }
    void SetArc(Core::Items::Arc* arc) { _arc = arc; }

    void Init(Core::Items::Arc& arc, engine::Transform* parent, bool inStartIsland);
    void Highlight(bool enable);
    void PushSound();
    void PullSound();
    void MoveSound();
    void MoveTo(NodeView& nodeView, std::function<void()> onComplete);
    void MoveTo(const std::vector<NodeView*>& nodeViews, std::function<void()> onComplete);
    void ResetParent();
    void CreateMarkers();
    void ShowHeld(bool held);
    bool Held() const { return _held; }

    Colorizer* GetColorizer() const { return _colorizer; }
    View::Game::ScaleScript* Scale() const { return _arcScale; }

protected:
    void Awake() override;

private:
    void Play(int clip, float volume);

    View::Game::ScaleScript* _arcScale = nullptr;
    Colorizer* _colorizer = nullptr;
    engine::Transform* _parent = nullptr;
    Core::Items::Arc* _arc = nullptr;
    bool _held = false;
    std::string _restName;
};

} // namespace View::Items
