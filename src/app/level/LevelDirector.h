#pragma once
// Runs the designer's level scene (see LevelScene.h): at start it spawns the board of its level
// on the puzzle object, frames it, and fits the camera once the board is framed; it reports the
// board and the gestures in the event log and quits on the back key.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Core::Game
{
class Puzzle;
}

namespace View::Game
{
class PuzzleSpawner;
class PuzzleScale;
} // namespace View::Game

namespace app
{

class LevelDirector : public engine::Component
{
public:
    LevelDirector(engine::GameObject* puzzle, engine::TextLabel* caption, std::optional<int> level);
    ~LevelDirector() override;

    // The level shown (from 0); -1 before Start.
    int Level() const { return _level; }
    const Core::Game::Puzzle* Puzzle() const { return _puzzle.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSwipe(const engine::SwipeGesture& swipe);
    void OnTap(const engine::TapGesture& tap);

    engine::Handle<engine::GameObject> _puzzleObject;
    engine::Handle<engine::TextLabel> _caption;
    std::optional<int> _requested;
    int _level = -1;
    std::unique_ptr<Core::Game::Puzzle> _puzzle;
    // On the puzzle object, which a scene change may destroy first.
    engine::Handle<View::Game::PuzzleSpawner> _spawner;
    engine::Handle<View::Game::PuzzleScale> _scale;
    engine::EventToken _initToken = 0;
    bool _readyReported = false;
    std::shared_ptr<engine::SwipeRecognizer> _swipe;
    std::shared_ptr<engine::TapRecognizer> _tap;
};

} // namespace app
