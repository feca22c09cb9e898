#pragma once

// The pictures of the board's pointers, drawn by our own code when first asked for (no image
// files ship with the game): the tutorial's hand and the two mouse cursors. Each is drawn from
// a few distance shapes with smooth, anti-aliased edges into straight (not premultiplied) RGBA.
//
//   TutorialHand()  128 x 128: a white hand with a dark outline, its index finger pointing up,
//                   the fingertip just above the picture's centre (the hint glides it across a node)
//   Cursor()        48 x 48: a light ring with a dot, its centre the hotspot
//   CursorHot()     48 x 48: the ring pressed: smaller, filled and tinted, same centre
//
// The same picture object is returned on every call (the GL backends upload a picture once).

#include <memory>

#include "engine/render/Texture.h"

namespace View::Game::HintImages
{

std::shared_ptr<const engine::Texture> TutorialHand();
std::shared_ptr<const engine::Texture> Cursor();
std::shared_ptr<const engine::Texture> CursorHot();

} // namespace View::Game::HintImages
