#pragma once
// The contrast of two colours as the web's accessibility guidelines (WCAG 2) measure it:
//
//   RelativeLuminance(c)    0 for black to 1 for white, from the sRGB channels (alpha ignored)
//   ContrastRatio(a, b)     (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for
//                           black on white; 3 is the least for shapes that must be seen, 4.5 for text
//   Over(top, below)        `top` blended over an opaque `below` by top's alpha: what a partly
//                           transparent object shows on the screen

#include "engine/math/Color.h"

namespace View::Items
{

float RelativeLuminance(engine::Color color);
float ContrastRatio(engine::Color a, engine::Color b);
engine::Color Over(engine::Color top, engine::Color below);

} // namespace View::Items
