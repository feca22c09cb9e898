#pragma once

// The level caption beside a board: "第 N 关" (N counting from 1; in the game's language, and
// again when the language changes), sliding in and out, coloured
// by whether the level is unlocked. Its object's descendants hold a canvas and, under it, a text.

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine
{
class Canvas;
class TextLabel;
} // namespace engine

namespace View::Game
{

class PuzzleScale;
class PuzzleState;

class PuzzleInfo : public engine::Component
{
public:
    static constexpr float TransitionTime = 1.0f;
    static constexpr float TransitionDelay = 0.2f;

    engine::Color EnableColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color DisableColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Init();
    void Show();
    void Hide();
    void Highlight(bool enable);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The caption's words for its level, in the game's language now.
    void ShowCaptionText();

    std::uint64_t _languageToken = 0;
    bool _shown = false;
    PuzzleState* _puzzleState = nullptr;
    PuzzleScale* _puzzleScale = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::TextLabel* _text = nullptr;
    engine::Vector3 _initPos{0.0f};
    engine::Vector3 _hidePos{-40.0f, 0.0f, 0.0f};
    engine::Vector3 _showPos{0.0f};
};

} // namespace View::Game
