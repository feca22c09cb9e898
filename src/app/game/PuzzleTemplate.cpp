#include "game/PuzzleTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "view/game/PlayComponents.h"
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
                                View::Game::PlayComponents& play = View::Game::PlayComponents::AddTo(puzzle);
                                // Every copy would save its own board's snapshots, the neighbours'
                                // included: the list saves the played board's alone.
                                scene.DestroyImmediate(&play);
                                return puzzle;
                            });
}

void RegisterPuzzleTemplate(engine::Engine& engine)
{
    engine.Templates().Register(std::string(PuzzleTemplatePath), PuzzleTemplate());
}

} // namespace app::game
