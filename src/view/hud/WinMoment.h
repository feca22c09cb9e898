#pragma once

// The moment a level is won, on the object tagged "WinMoment": a card in the middle of the
// screen, over the board waving out, that says the level is done ("过关！"), the stars the best
// score earns against the par, and the pushes made against the best score and the par (the best
// is the one this win leaves; "新纪录！" when it beat an earlier best, "完美！" at par). It times
// nothing of the win: it pops up as the win is played, stays ShowTime seconds and shrinks away
// by itself, or at once with Hide (the list opened).
//
//   Show(level, moves, best, par, stars, newBest)   par none when unknown (no par line, no stars)
//   Hide()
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
};

} // namespace View::Control
