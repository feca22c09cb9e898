/*
 * Swaps the system cursor between two textures when mouse button 0 goes down or comes up. Update
 * acts only on the frame of the change, so a held button sets nothing again.
 */
#include "view/play/CursorView.h"

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "view/play/HintImages.h"

namespace View::Game
{

void CursorView::Awake()
{
    // Only an empty slot is filled, so a texture assigned before Awake is kept.
    if (!CursorTexture) CursorTexture = HintImages::Cursor();
    if (!CursorTextureHot) CursorTextureHot = HintImages::CursorHot();
}

void CursorView::Show(const std::shared_ptr<const engine::Texture>& texture)
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr || !texture) return;
    // A 48-pixel picture gets (24, 24), the centre of the rings HintImages draws.
    const engine::Vector2 hotspot{static_cast<float>(texture->Width) / 2.0f,
                                  static_cast<float>(texture->Height) / 2.0f};
    app->GetCursor().Set(texture, hotspot, static_cast<engine::Cursor::Mode>(CursorMode));
}

void CursorView::Start()
{
    Show(CursorTexture);
}

void CursorView::Update()
{
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr) return;
    if (app->GetInput().GetMouseButtonDown(0))
        Show(CursorTextureHot);
    else if (app->GetInput().GetMouseButtonUp(0))
        Show(CursorTexture);
}

} // namespace View::Game
