/*
 * Runs the hand with two tweens, one for position and one for alpha, whose ids are kept in
 * _moveTween and _colorTween. Show either parks its request in _waiting or hands it to Glide,
 * which first calls Hide and starts the looping move only from the completion of that fade. Each
 * pass of the move then starts a fresh fade of its own. Update releases a parked request and hides
 * a hand whose board is gone or out of play.
 */
#include "view/play/CursorSwipe.h"

#include "core/data/DirectionExtensions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/WinMoment.h"
#include "view/play/PuzzleState.h"

namespace View::Game
{

namespace
{

// The win card of the level before is up: the hand waits for it to go.
bool WinCardUp(const engine::Scene& scene)
{
    const Control::WinMoment* card = Control::WinMoment::Find(scene);
    return card != nullptr && card->Shown();
}

} // namespace

void CursorSwipe::Awake()
{
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (_spriteRenderer != nullptr)
    {
        const engine::Vector2 size = _spriteRenderer->BoundsSize();
        // Half the sprite's size: bounds of 2 by 3 give (1, 1.5, 0). Without a renderer it stays
        // zero and the start position is not raised.
        _hotSpot = engine::Vector3(size.x, size.y, 0.0f) / 2.0f;
        // Kept for its alpha, which is the peak that each pass fades up to.
        _initColor = _spriteRenderer->SpriteColor;
        _spriteRenderer->SetMaterialAlpha(0.0f);
    }
    // The half height is halved again, so the rest position lies a quarter of the sprite's height
    // above the placed one: a height of 2 raises it by 0.5.
    _initPos = GetTransform().LocalPosition() + engine::Vector3(0.0f, 1.0f, 0.0f) * _hotSpot.y / 2.0f;
    _spawner = GetComponentInParent<PuzzleSpawner>(true);
    _puzzleState = GetComponentInParent<PuzzleState>(true);
}

void CursorSwipe::OnDestroy()
{
    Tweens().Cancel(_moveTween);
    Tweens().Cancel(_colorTween);
}

void CursorSwipe::Update()
{
    if (_waiting && !WinCardUp(GetScene()))
    {
        // Taken by value, because both the reset and the Hide inside Glide empty the slot.
        const auto [pos, dir] = *_waiting;
        _waiting.reset();
        Glide(pos, dir);
    }
    // Nor over a board that has left play (the list opened, the board won and sent away).
    if (Showing() && ((_spawner != nullptr && !_spawner->HasBoard()) ||
                      (_puzzleState != nullptr && !_puzzleState->BoardEnabled())))
        Hide(nullptr);
}

void CursorSwipe::Hide(std::function<void()> onComplete)
{
    // A parked Show is dropped as well, so a hand hidden while it waits does not turn up later.
    _waiting.reset();
    Tweens().Cancel(_moveTween);
    Tweens().Cancel(_colorTween);
    // Zeroed at once and not when the fade ends: Showing turns false here, so Update does not
    // start the fade again on every frame.
    _moveTween = 0;
    // The fade starts from the present alpha, so hiding in the middle of a pass makes no jump in
    // brightness.
    const float from = _spriteRenderer != nullptr ? _spriteRenderer->SpriteColor.a : 0.0f;
    engine::Handle<CursorSwipe> self(this);
    _colorTween =
        Tweens()
            .Value(&GetGameObject(), from, 0.0f, HideTime,
                   [self](float a)
                   {
                       if (CursorSwipe* c = self.Get(); c != nullptr && c->_spriteRenderer != nullptr)
                           c->_spriteRenderer->SetMaterialAlpha(a);
                   })
            .SetEase(engine::EaseKind::InOutSine)
            .SetOnComplete(
                [onComplete = std::move(onComplete)]
                {
                    if (onComplete) onComplete();
                })
            .Id();
}

void CursorSwipe::Show(engine::Vector3 pos, Core::Data::Direction dir)
{
    if (WinCardUp(GetScene()))
    {
        // Hide has to come before the emplace, since it clears _waiting and would throw the new
        // request away.
        Hide(nullptr);
        _waiting.emplace(pos, dir);
        return;
    }
    Glide(pos, dir);
}

void CursorSwipe::Glide(engine::Vector3 pos, Core::Data::Direction dir)
{
    engine::Handle<CursorSwipe> self(this);
    // The old hand fades out where it is, and only then does the new glide begin, HideTime after
    // the call. Showing stays false until that moment.
    Hide(
        [self, pos, dir]
        {
            CursorSwipe* c = self.Get();
            if (c == nullptr) return;
            const engine::Vector3 start = c->_initPos + pos;
            // With a unit vector to the right, a start at (2, 1) gives an end at (3.2, 1).
            const engine::Vector3 end = start + Core::Data::DirectionExtensions::Vector(dir) * MoveDistance;
            c->GetTransform().SetLocalPosition(start);
            c->_moveTween = c->Tweens()
                                .MoveLocal(c->GetGameObject(), end, Time)
                                .SetDelay(Delay)
                                .SetEase(engine::EaseKind::InOutSine)
                                .SetLoopRestart(-1)
                                .SetOnPassStart(
                                    [self]
                                    {
                                        CursorSwipe* h = self.Get();
                                        if (h == nullptr || h->_spriteRenderer == nullptr) return;
                                        // FadeTime is half of Time, so 0.9 seconds up and 0.9 back
                                        // fill one pass of 1.8, and the hand is clear when it
                                        // jumps back to the start.
                                        h->Tweens().Cancel(h->_colorTween);
                                        // Started on every pass: its step holds a plain pointer, small
                                        // enough to be kept without an allocation; the hint cancels its
                                        // tweens when it goes (OnDestroy), so the pointer never dangles.
                                        h->_colorTween =
                                            h->Tweens()
                                                .Value(&h->GetGameObject(), 0.0f, h->_initColor.a, FadeTime,
                                                       [h](float a)
                                                       {
                                                           if (h->_spriteRenderer != nullptr)
                                                               h->_spriteRenderer->SetMaterialAlpha(a);
                                                       })
                                                .SetEase(engine::EaseKind::InOutSine)
                                                .SetLoopPingPong(1)
                                                .Id();
                                    })
                                .Id();
        });
}

} // namespace View::Game
