#pragma once

// What a round of the bot soak leaves in the scene: the boards' views, lattices and subscribers.

#include <cstddef>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class TweenManager;
} // namespace engine
namespace View::Control
{
class ScrollView;
}

namespace Soak
{

struct Subscribers
{
    std::size_t Init = 0, Win = 0, State = 0, View = 0;
};

Subscribers SubscribersOf(engine::GameObject& puzzle);

// Every puzzle object holds what its board's maps name and nothing of a board that went away;
// no puzzle's events gather subscribers (each keeps what it had at start, the level list's three
// only on the level in play). Failures are test failures.
void ExpectNothingLeftBehind(const View::Control::ScrollView& list, const engine::TweenManager& tweens,
                             const std::vector<Subscribers>& atStart);

// Beyond every button showing a look (support/ButtonLooks.h): the look of the music and sound
// switches is the one their switch stands at (the "off" look while off; a switch whose press still
// plays out is left alone, its look flips as the button is pushed in), and the button holder
// shows the face of the mode (the restart face in play, the settings face in the list). One line
// per fault.
std::vector<std::string> ModeLookFaults(engine::Scene& scene, bool listMode);

} // namespace Soak
