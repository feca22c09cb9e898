#include "game/PuzzleTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "view/list/LevelMark.h"
#include "view/play/PlayComponents.h"
#include "view/templates/BoardTemplates.h"

namespace app::game
{

engine::Template PuzzleTemplate()
{
    return engine::Template(std::string(PuzzleTemplatePath),
                            [](engine::Scene& scene) -> engine::GameObject&
                            {
                                engine::GameObject& puzzle =
                                    View::Templates::BuildPuzzleObject(scene, nullptr, "PuzzleGame");
                                // The list saves the played board's snapshots itself: the
                                // copies keep none of their own (a neighbour built for the
                                // list must not become the current level).
                                View::Game::PlayComponents::AddTo(puzzle, /*saveMoves=*/false);
                                // The list's marks: lock, tick and stars, the current level.
                                View::Control::LevelMark::AddTo(puzzle);
                                return puzzle;
                            });
}

void RegisterPuzzleTemplate(engine::Engine& engine)
{
    engine.Templates().Register(std::string(PuzzleTemplatePath), PuzzleTemplate());
}

} // namespace app::game
