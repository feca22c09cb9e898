/*
 * Asks the application, when there is one, to quit in the frame the back key goes down.
 */
#include "view/list/GameController.h"

#include "engine/input/KeyCode.h"
#include "engine/runtime/Application.h"

namespace View::Control
{

void GameController::Update()
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app && app->GetInput().GetKeyDown(engine::BackKey)) app->Quit();
}

} // namespace View::Control
