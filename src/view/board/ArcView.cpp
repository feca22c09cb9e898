/*
 * Binds one model arc to its scene object: its colour, its glow while held, its move sounds and
 * its travel between nodes. Awake finds the neighbouring components, then Init supplies the arc
 * and the resting parent. A single hop re-hangs the arc, plays the sound and starts two tweens
 * side by side; a path is a chain of such hops, each started by the completion of the one before.
 * Times, easing and colours are read from the tuning record at each call, so a changed record
 * counts from the next call on.
 */
#include "view/board/ArcView.h"

#include <list>
#include <memory>

#include "core/data/DirectionExtensions.h"
#include "core/items/Arc.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "view/audio/GameClip.h"
#include "view/board/Colorizer.h"
#include "view/board/GameBoardAudio.h"
#include "view/board/NodeView.h"
#include "view/board/ScaleScript.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"
#include "view/tuning/ViewTweens.h"

namespace View::Items
{

using Control::GameClip;

// Either pointer stays null when the object lacks that component; the methods that use them test
// for it.
void ArcView::Awake()
{
    _arcScale = GetComponent<Game::ScaleScript>();
    _colorizer = GetComponent<Colorizer>();
}

float ArcView::ArcMoveTime() const
{
    return Control::GameDef::Get().ArcMoveTime;
}
engine::EaseKind ArcView::ArcMoveEase() const
{
    return Control::GameDef::Get().ArcMoveEase;
}

void ArcView::Init(Core::Items::Arc& arc, engine::Transform* parent, bool inStartIsland)
{
    _parent = parent;
    _arc = &arc;
    if (_arcScale) _arcScale->SetArc(arc);
    if (_colorizer)
    {
        // The primary colour comes first: setting it paints the lit colour and computes the dark
        // brightness that Darken aims for. In the other order the arc would end up lit.
        _colorizer->SetPrimaryColor(Control::GameDef::Get().ArcColor);
        if (!inStartIsland) _colorizer->Darken(0.0f);
    }
}

void ArcView::ShowHeld(bool held)
{
    // The one arc held is known by its name while it is held (the spawner names the others).
    engine::GameObject& self = GetGameObject();
    // Comparing with the present state makes repeated calls harmless. Without it a second
    // ShowHeld(true) would save HeldName as the resting name, and the arc's own name would be
    // lost.
    if (held && !_held)
    {
        _restName = self.Name();
        self.SetName(std::string(HeldName));
    }
    else if (!held && _held)
        self.SetName(_restName);
    _held = held;
    const engine::Color arc = Control::GameDef::Get().ArcColor;
    // Black emission adds nothing, which switches the glow off. When held, a colour component of
    // 0.5 glows at 0.5 * 0.42 = 0.21.
    const engine::Color glow = held
                                   ? engine::Color{arc.r * HeldGlow, arc.g * HeldGlow, arc.b * HeldGlow, 1.0f}
                                   : engine::Color{0, 0, 0, 1};
    // The bar and its length marks: the marks keep their own colour, lifted alike.
    for (engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->GetMaterial())
            renderer->GetMaterial()->SetColor(engine::Material::EmissionColorId, glow);
}

void ArcView::Highlight(bool enable)
{
    if (!_colorizer) return;
    if (enable)
        _colorizer->Highlight();
    else
        _colorizer->Darken();
}

// The clip is a GameClip value passed as an int. Without a relay above the arc the call is silent.
void ArcView::Play(int clip, float volume)
{
    // The board's relay is looked up at each sound: the arc moves between nodes, but always
    // stays below its puzzle object.
    if (auto* audio = GetComponentInParent<Control::GameBoardAudio>(true))
        audio->Play(static_cast<GameClip>(clip), 0.0f, volume, 0.0f);
}

void ArcView::PushSound()
{
    // With no model arc the length counts as 3, which selects the Low clip.
    const int length = _arc ? _arc->Length() : 3;
    Play(static_cast<int>(length == 1   ? GameClip::MovePushHigh
                          : length == 2 ? GameClip::MovePushMid
                                        : GameClip::MovePushLow),
         MoveVolume);
}

void ArcView::PullSound()
{
    const int length = _arc ? _arc->Length() : 3;
    Play(static_cast<int>(length == 1   ? GameClip::MovePullHigh
                          : length == 2 ? GameClip::MovePullMid
                                        : GameClip::MovePullLow),
         MoveVolume);
}

void ArcView::MoveSound()
{
    const int length = _arc ? _arc->Length() : 3;
    if (length == 1)
        Play(static_cast<int>(GameClip::ArcMoveHigh), 0.5f);
    else
        Play(static_cast<int>(length == 2 ? GameClip::ArcMoveMid : GameClip::ArcMoveLow), 1.0f);
}

// The completion callback is handed to the world move alone, so it runs once although two tweens
// are started.
void ArcView::MoveTo(NodeView& nodeView, std::function<void()> onComplete)
{
    engine::Transform& self = GetTransform();
    engine::Transform& node = nodeView.GetTransform();
    // Already under that node's body: nothing to travel.
    if (self.Parent() && self.Parent()->Parent() == &node)
    {
        // No tween will start, so the callback has to be called here or a chain of hops would
        // stop.
        if (onComplete) onComplete();
        return;
    }
    // Keeping the world placement lets the tween start from where the arc is seen now, without a
    // jump.
    self.SetParent(&node, true);
    MoveSound();
    const float time = ArcMoveTime();
    const engine::EaseKind ease = ArcMoveEase();
    Tween::Rules::Move(Tweens(), GetGameObject(), node.Position(), time,
                       Game::Setup(ease, 0.0f, 0, std::move(onComplete)));
    // Axis 2 is the local z: a scale Length of 2 lifts the arc to -2, and without a scale
    // component it goes to 0.
    Tween::Rules::MoveLocalAxis(Tweens(), GetGameObject(), 2, -(_arcScale ? _arcScale->Length : 0.0f), time,
                                Game::Setup(ease));
}

namespace
{
using Hops = std::list<engine::Handle<NodeView>>;

// One hop to the front of `hops`; its completion makes the next hop, the last hop's is `done`.
// Node views destroyed on the way are skipped.
void NextHop(const engine::Handle<ArcView>& arc, const std::shared_ptr<Hops>& hops,
             const std::shared_ptr<std::function<void()>>& done)
{
    // Dead entries go before the test for an empty list, so a path whose remaining nodes are all
    // destroyed still ends in `done`.
    while (!hops->empty() && !hops->front())
        hops->pop_front();
    ArcView* view = arc.Get();
    if (!view || hops->empty())
    {
        // A destroyed arc also ends the chain here, and the caller still hears of it.
        if (*done) (*done)();
        return;
    }
    NodeView* target = hops->front().Get();
    // The hop is removed before the move starts, because MoveTo may complete at once and re-enter
    // NextHop, which would then find the same hop again.
    hops->pop_front();
    if (hops->empty())
        view->MoveTo(*target, *done);
    else
        view->MoveTo(*target, [arc, hops, done] { NextHop(arc, hops, done); });
}
} // namespace

void ArcView::MoveTo(const std::vector<NodeView*>& nodeViews, std::function<void()> onComplete)
{
    // The list is shared because the callbacks of later hops need it after this method has
    // returned. Null views are dropped, and an empty path completes immediately.
    auto hops = std::make_shared<Hops>();
    for (NodeView* view : nodeViews)
        if (view) hops->emplace_back(view);
    NextHop(engine::Handle<ArcView>(this), hops,
            std::make_shared<std::function<void()>>(std::move(onComplete)));
}

void ArcView::ResetParent()
{
    if (_parent) GetTransform().SetParent(_parent, true);
}

void ArcView::CreateMarkers()
{
    // For length n this makes n - 1 marks, so an arc of length 1 gets none.
    if (!_arc || !MarkerPrefab) return;
    const int length = _arc->Length();
    for (int i = 1; i < length; ++i)
    {
        // The mark is first created beside the arc, so that its direction is set relative to the
        // arc's parent; re-hanging it with its world placement kept then avoids adding the arc's
        // own rotation.
        engine::GameObject* marker = GetScene().Instantiate(MarkerPrefab, GetTransform().Parent());
        if (!marker) return;
        marker->SetName("Marker " + std::to_string(i));
        marker->GetTransform().SetLocalRotation(Core::Data::DirectionExtensions::Rotation(_arc->Direction()));
        marker->GetTransform().SetParent(&GetTransform(), true);
        // Spreads the marks evenly between -0.1 and 0.1: for length 4 they lie at -0.05, 0 and
        // 0.05.
        const float x = (static_cast<float>(i) / static_cast<float>(length) * 2.0f - 1.0f) / 10.0f;
        marker->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    }
}

} // namespace View::Items
