#pragma once

// The tutorial's swipe hint: a hand sprite that glides from the expected node in the expected
// direction, again and again, fading in and out on every pass. Show restarts it at a node; Hide
// fades it out within 0.225 seconds. A hint whose board has gone (the spawner above it holds no
// board) or left play (in the list, won and sent away) fades out by itself: it never glides
// over an empty screen nor over a board of the list. While the win card of the level before is
// up, a Show waits and the hand starts once the card has gone: it is never drawn over the card.

#include <functional>
#include <optional>
#include <utility>

#include "core/data/Direction.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine
{
class SpriteRenderer;
}

namespace View::Game
{

class PuzzleSpawner;
class PuzzleState;

class CursorSwipe : public engine::Component
{
public:
    static constexpr float Time = 1.8f;
    static constexpr float Delay = 0.0f;
    static constexpr float MoveDistance = 1.2f;
    static constexpr float HideTime = 0.225f;
    static constexpr float FadeTime = 0.9f;

    void Show(engine::Vector3 pos, Core::Data::Direction dir);
    void Hide(std::function<void()> onComplete);

    bool Showing() const { return _moveTween != 0; }
    // A Show held back until the win card has gone.
    bool Waiting() const { return _waiting.has_value(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    PuzzleSpawner* _spawner = nullptr;
    PuzzleState* _puzzleState = nullptr;
    engine::Color _initColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector3 _initPos{0.0f};
    engine::Vector3 _hotSpot{0.0f};
    int _colorTween = 0;
    int _moveTween = 0;
    std::optional<std::pair<engine::Vector3, Core::Data::Direction>> _waiting;

    void Glide(engine::Vector3 pos, Core::Data::Direction dir);
};

} // namespace View::Game
