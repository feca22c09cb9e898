#pragma once
// The board's colours as one set: nodes, the final node, arcs, fields, and what lies behind
// them (the background and the lattice).
//
//   Standard()      the tuning record's own node, arc and field colours, on the dark blue
//                   background and lattice, which leave every lit node and arc at least 3:1
//   HighContrast()  for the high-contrast switch: near-white nodes, pale yellow arcs, light blue
//                   fields drawn more opaque, on a near-black background, so that nodes and arcs
//                   stand at least 4.5:1 against the background and the lattice in their lit and
//                   in their dark state (the dark state keeps GameDef::DarkBrightnessScale)
//   Of(def)         the palette a tuning record holds now
//   ApplyTo(def)    writes the palette into the record, and its node state materials
//                   (StateMats) anew, so boards built from then on take it
//   Dark(c, def)    a colour's dark variant, as a colouriser derives it

#include "engine/math/Color.h"

namespace View::Control
{
class GameDef;
}

namespace View::Items
{

struct BoardPalette
{
    engine::Color Node;
    engine::Color NodeFinal;
    engine::Color Arc;
    engine::Color Field;
    engine::Color Background;
    engine::Color GridLine;
    engine::Color GridPoint;

    static BoardPalette Standard();
    static BoardPalette HighContrast();
    static BoardPalette Of(const Control::GameDef& def);
    void ApplyTo(Control::GameDef& def) const;

    static engine::Color Dark(engine::Color color, float darkBrightnessScale);
};

} // namespace View::Items
