#pragma once

// The moment a level is won, on the object tagged "WinMoment": a card in the middle of the
// screen, over the board waving out, that says the level is done ("过关！"), the stars the best
// score earns against the par, and the pushes made against the best score and the par (the best
// is the one this win leaves; "新纪录！" when it beat an earlier best, "完美！" at par). It times
// nothing of the win: it pops up as the win is played and shrinks away by itself after at most
// ShowTime seconds; the flow that starts the next board sends it sooner (Leave), so that it is
// gone by the time that board flies in; Hide takes it at once (the list opened).
//
//   Show(level, moves, best, par, stars, newBest)   par none when unknown (no par line, no stars)
//   Leave(goneIn)  shrinks away so as to be gone `goneIn` seconds from now (over ShrinkTime,
//                  or quicker when there is less time); a card due to go sooner keeps its time
//   Hide()
//   Shown()        the card is up, shrinking included
//
// Each Show writes an event-log entry "winmoment" {level, moves, best, par (null when
// unknown), stars, newBest}.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine
{
class GameObject;
class Scene;
class TextLabel;
} // namespace engine

namespace View::Control
{

class WinMoment : public engine::Component
{
public:
    static constexpr std::string_view Tag = "WinMoment";
    static constexpr float PopTime = 0.25f;
    static constexpr float ShowTime = 2.2f;
    static constexpr float ShrinkTime = 0.25f;

    void Show(int level, std::int64_t moves, std::int64_t best, std::optional<std::int64_t> par, int stars,
              bool newBest);
    void Leave(float goneIn);
    void Hide();
    bool Shown() const;

    static WinMoment* Find(const engine::Scene& scene);

protected:
    void Awake() override;

private:
    engine::GameObject* _card = nullptr;
    engine::TextLabel* _title = nullptr;
    engine::TextLabel* _stars = nullptr;
    engine::TextLabel* _figures = nullptr;
    engine::TextLabel* _note = nullptr;
    // The scaled game time at which the card starts to shrink away, and that shrink's tween.
    double _leaveAt = 0.0;
    int _leaveTween = 0;

    void ScheduleLeave(float delay, float shrink);
};

} // namespace View::Control
