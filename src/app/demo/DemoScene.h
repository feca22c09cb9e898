#pragma once

namespace engine
{
class Engine;
}

namespace demo
{

// The stand-in scene until the game's own exists: a tilted plus of lit boxes that spin and
// bob, the caption "第 1 关" above them, and a label at the bottom of the screen that says what
// the last swipe or tap was. Swipes nudge the boxes and play a pluck, taps a click; the calm
// music runs from 32 seconds in; the back key quits. Every gesture is logged and recorded in the
// event log ("gesture" entries), counted in the preference "demo.swipes", and a swipe sends the
// analytics event "demo.swipe".
void BuildDemoScene(engine::Engine& engine);

} // namespace demo
