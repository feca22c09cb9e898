#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
class Scene;
class TextLabel;
} // namespace engine

namespace View::Control
{

// The move counter and the best-score panel of the HUD, on the object tagged "MoveDisplay".
// Its labels are the objects tagged "MoveText" and "HighscoreText" (text labels) and the panel
// the object tagged "HighscoreDisplay", found at creation.
//
// The board controller calls UpdateText after every view update of its board:
//     if (auto* display = MoveDisplay::Find(GetScene()))
//         display->UpdateText(NumMoves, MovesBestScore, /*resetAnimation*/ numActions == 0,
//                             /*immediate*/ false);
// and the level list calls it with (true, true) when a level is entered.
//
// UpdateText shows the moves ("lol" from five digits) and the best score (9999 when there is
// none, and from five digits); the panel slides in when there is a best score and out when there
// is none. With resetAnimation and a changed text, the display flips once about its right axis
// and both labels change while its back faces the viewer. A call that arrives while a flip runs
// starts no second flip: the running one shows the newest figures (its move count, and its best
// score when the call has resetAnimation), while its back faces the viewer if that is still to
// come, else when it ends; so two quick moves never read as one, nor a new level's figures as
// the last level's. The best-score panel is then sent again only when it must go the other way.
// Without resetAnimation only the move label changes. Every change of a label's text is recorded
// in the event log as "hud" {moves, best} with both labels' texts as shown.
class MoveDisplay : public engine::Component
{
public:
    static constexpr std::string_view Tag = "MoveDisplay";
    static constexpr float TransitionTime = 1.0f;
    static constexpr float TransitionDelay = 0.2f;

    void UpdateText(std::int64_t moves, std::int64_t highscore, bool resetAnimation, bool immediate);

    // Turns `obj` once about its local right axis in `time` seconds after `delay`, in-out back,
    // calling `update` on every step while the turn lies strictly between 180 and 270 degrees,
    // and `onComplete` (when given) as the turn ends. Returns the tween's id.
    static int RotateDisplay(engine::GameObject& obj, float time, float delay, std::function<void()> update,
                             std::function<void()> onComplete = {});

    // The MoveDisplay on the active object tagged "MoveDisplay"; null when there is none.
    static MoveDisplay* Find(const engine::Scene& scene);

    bool IsFlipping() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetLabels(std::string_view moves, const std::string* best);

    engine::Handle<engine::TextLabel> _moveText;
    engine::Handle<engine::TextLabel> _highscoreText;
    engine::Handle<engine::GameObject> _highscoreDisplay;
    engine::Vector3 _highscoreDisplayStart{0.0f};
    engine::Vector3 _highscoreDisplayEnd{-6.0f, 6.0f, 0.0f};
    int _rotateId = 0;
    // What the running flip shows: the newest figures asked for since it started.
    std::string _flipMoves;
    std::string _flipBest;
    bool _panelShown = false; // where the best-score panel was last sent
};

} // namespace View::Control
