#pragma once
// The board's framing on its puzzle object: the board's extent in scene units, the shift that
// centres it on the object's first position, the tilt, and the flat box collider that the board
// input ray-casts against.
//
//   Init(startNode, boardSize)   Dimensions := size x Scaling; the object turns to
//                                GameDef::BoardRotation; the first Init moves the object at once
//                                to FramedPosition(), every later one slides there over a second
//                                (in-out sine); then PuzzleInit is raised and the collider is
//                                sized (two node widths beyond the board each side), and so is
//                                the box the renderer skips the whole board by when it is off
//                                screen
//   FramedPosition()             the first position + Offset turned with the board: the tilted
//                                board's centre sits on the first position
//   FramedDimensions()           the tilted board's extent in the parent's x-y plane, what the
//                                camera fits (a flat board: Dimensions)
//   Margin()                     NodeScaling x (2, 3): what the camera fit adds around a board
//   HeldArcReach()               how far above the framed board's top edge an arc of the
//                                board reaches at the most when it stands held in a node at one
//                                of its ends (the tilt leans it up the screen); 0 when none
//                                does. The spawner notes every arc's ends (ArcEnds)
//
// Board sizes are taken in 64 bits: a size near the 32-bit range gives a huge but finite frame.

#include <vector>

#include "core/data/Point.h"
#include "engine/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine
{
class BoxCollider;
}

namespace View::Game
{

class PuzzleScale : public engine::Component
{
public:
    engine::Vector2 Dimensions{0.0f, 0.0f};
    engine::Vector2 Offset{0.0f, 0.0f};
    // (-1, -1, -1) until the first Init records the object's local position.
    engine::Vector3 InitialPosition{-1.0f, -1.0f, -1.0f};
    engine::Event<> PuzzleInit;
    // Each arc's two end nodes with its length: where it can be held, and how tall it stands.
    struct ArcEnd
    {
        Core::Data::Point Node;
        int Length = 0;
    };
    std::vector<ArcEnd> ArcEnds;

    void Init(Core::Data::Point startNode, Core::Data::Point boardSize);

    float Scaling() const;
    float NodeScaling() const;
    float EdgeScaling() const;
    float BoardScaling() const;
    float BoardPadding() const;
    engine::Vector3 BoardRotation() const;
    engine::Vector2 Margin() const;

    engine::Vector3 FramedPosition() const;
    engine::Vector2 FramedDimensions() const;
    float HeldArcReach() const;

    // The shift the tilt gives the collider's centre, (sin ey, -sin ex, 0) / 2; the board input
    // subtracts it from a hit point before rounding to a grid point.
    engine::Vector3 TiltShift() const;

protected:
    void Awake() override;

private:
    void SizeCollider();
    // The box the renderer tests before it walks the board (engine::DrawBounds).
    void SizeDrawBounds();
    engine::BoxCollider* _collider = nullptr;
};

} // namespace View::Game
