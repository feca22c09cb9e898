#pragma once

// The rule that turns a swipe on a node into a move, as the game plays it. With nothing held the
// swipe pulls the arc that lies behind the node (on the field leaving it opposite to the swipe)
// into the node. With an arc held it pushes the arc onto the field leaving the node in the swipe
// direction, and only from a node of the player's island: the puzzle alone would also take the
// push from the far end of a field that touches the island, but the game's board input never
// offers that swipe, so tutorials, solutions and hints keep to the stricter rule.
//
// Swipes have a text form, "X,Y,DIR" (a swipe on the node at (X,Y) in direction DIR: Up, Down,
// Left or Right), shared by the level tool's commands and by the tutorial steps it prints.

#include <optional>
#include <string>
#include <string_view>

#include "core/data/PointDir.h"

namespace Core::Items
{
class Arc;
class Field;
} // namespace Core::Items

namespace Core::Game
{

class Puzzle;

enum class SwipeKind
{
    Pull, // nothing was held
    Push, // an arc was held
};

// Why a swipe was refused. Each has a short name (SwipeRule::ReasonName) for logs and tools.
enum class SwipeRefusal
{
    None,      // accepted
    NoArc,     // "no-arc": a pull with no arc behind the swiped point (or no node there)
    NoField,   // "no-field": a push with no field leaving the swiped point in that direction
    NotIsland, // "not-island": the arc to pull, or the node pushed from, is off the player's island
    Blocked,   // "blocked": the field is taken, crossed by an arc, or of another length
};

// What a swipe does (or would do).
struct SwipeMove
{
    SwipeKind Kind = SwipeKind::Pull;
    SwipeRefusal Refusal = SwipeRefusal::None;
    // The arc pulled or pushed; for a refused pull the arc behind the node, when there is one.
    Items::Arc* Arc = nullptr;
    // A pull: the field the arc lay on. A push: the field it is laid on (for a refused push, the
    // field the swipe named, when there is one).
    Items::Field* Field = nullptr;

    bool Accepted() const { return Refusal == SwipeRefusal::None; }
};

class SwipeRule
{
public:
    SwipeRule() = delete;

    // What the swipe would do on the puzzle as it stands; nothing changes.
    static SwipeMove Judge(const Puzzle& puzzle, const Data::PointDir& swipe);

    // Plays the swipe when the rule accepts it; a refused swipe changes nothing.
    static SwipeMove Play(Puzzle& puzzle, const Data::PointDir& swipe);

    // "no-arc", "no-field", "not-island", "blocked"; empty for None.
    static std::string_view ReasonName(SwipeRefusal refusal);

    // The swipe, or nothing when the text is not X,Y,DIR with X and Y 32-bit decimal integers
    // and DIR one of the four direction names (exact spelling).
    static std::optional<Data::PointDir> Parse(std::string_view text);

    // "X,Y,DIR".
    static std::string Format(const Data::PointDir& swipe);
};

} // namespace Core::Game
