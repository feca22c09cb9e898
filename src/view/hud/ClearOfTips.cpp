#include "view/hud/ClearOfTips.h"

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "view/hud/TipPanel.h"

namespace View::Control
{

void ClearOfTips::Update()
{
    if (!_searched)
    {
        // The shell builds one tip panel for the run; it is looked for once.
        _searched = true;
        for (TipPanel* panel : GetScene().FindObjectsOfType<TipPanel>(true))
            _tips = engine::Handle<TipPanel>(panel);
    }
    const TipPanel* tips = _tips.Get();
    const engine::Application* app = engine::Application::TryCurrent();
    const bool tall = app != nullptr && app->GetScreen().Height >= app->GetScreen().Width;
    const bool hide = tall && tips != nullptr && tips->Showing();
    if (hide != _hidden) ShowChildren(!hide);
}

void ClearOfTips::OnDisable()
{
    // Shown again next time: a tip that ended while the hint was away does not keep it hidden.
    if (_hidden) ShowChildren(true);
}

void ClearOfTips::ShowChildren(bool shown)
{
    _hidden = !shown;
    for (engine::Transform* child : GetTransform().Children())
        child->GetGameObject().SetActive(shown);
}

} // namespace View::Control
