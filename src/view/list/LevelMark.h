#pragma once

// What the list says about a level beside its board's caption ("第 N 关"): a tick and the
// stars its best score earns against the par (LevelPars) once it is won, a lock (and a veil
// that dims the board) while it is locked, and "当前" on the level the player was last on.
// The marks hang on the caption's canvas, so they slide in and out with the caption; the veil
// covers the board only while it is out of play.
//
// On the puzzle object, added with AddTo after the play components (it finds the caption's
// canvas then). Every frame it compares the few figures it shows with the level store's and
// redraws only when one changed.

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine
{
class GameObject;
class TextLabel;
class Transform;
} // namespace engine

namespace View::Game
{
class PuzzleScale;
class PuzzleState;
} // namespace View::Game

namespace View::Control
{

class LevelMark : public engine::Component
{
public:
    static LevelMark& AddTo(engine::GameObject& puzzle);

    // What is shown, for tests.
    bool LockShown() const;
    bool TickShown() const;
    bool CurrentShown() const;
    int Stars() const { return _stars; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();

    Game::PuzzleState* _state = nullptr;
    Game::PuzzleScale* _scale = nullptr;
    engine::GameObject* _lock = nullptr;
    engine::GameObject* _veil = nullptr;
    engine::TextLabel* _won = nullptr;
    engine::TextLabel* _current = nullptr;
    // The figures last drawn.
    int _level = -2;
    bool _locked = false;
    bool _isCurrent = false;
    bool _inPlay = false;
    std::int64_t _best = -1;
    int _stars = 0;
    float _veilWidth = -1.0f;
    float _veilHeight = -1.0f;
};

} // namespace View::Control
