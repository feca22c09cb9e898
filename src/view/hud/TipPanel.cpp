/*
 * Hands each tip to an idle item, or to a fresh copy of the template when none is idle. An item
 * leaves the queue when it is taken and comes back through the callback given to its Show, so one
 * that is still rising is not picked for another tip.
 */
#include "view/hud/TipPanel.h"

#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "infra/tools/MyTools.h"
#include "view/hud/TipItem.h"

namespace View::Control
{

void TipPanel::Awake()
{
    if (TipItem* item = m_TipItem.Get()) item->GetGameObject().SetActive(false);
}

void TipPanel::Open()
{
    GetGameObject().SetActive(true);
}

void TipPanel::Close()
{
    GetGameObject().SetActive(false);
}

TipItem* TipPanel::NewItem()
{
    if (!TipItemTemplate)
    {
        engine::Log::Error("TipPanel: no tip item template");
        return nullptr;
    }
    engine::GameObject* copy = GetScene().Instantiate(TipItemTemplate);
    if (!copy) return nullptr;
    engine::Transform* parent = &GetTransform();
    // Without a template item in the scene, copies go directly under the panel.
    if (TipItem* templateItem = m_TipItem.Get()) parent = templateItem->GetTransform().Parent();
    MyTools::SetParent(&copy->GetTransform(), parent, false);
    TipItem* item = copy->GetComponent<TipItem>();
    if (!item)
    {
        engine::Log::Error("TipPanel: the tip item template has no TipItem");
        GetScene().Destroy(copy);
        return nullptr;
    }
    // Counted only once the copy has proved usable; a failed one is destroyed above and leaves the
    // count unchanged.
    ++_made;
    return item;
}

void TipPanel::ShowTip(const std::string& text)
{
    Open();
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("tip", {{"text", text}});

    TipItem* item = nullptr;
    // Handles whose item no longer exists are dropped along the way, so the loop ends with a live
    // item or an empty queue.
    while (!item && !m_Items.empty())
    {
        item = m_Items.front().Get();
        m_Items.pop_front();
    }
    if (!item) item = NewItem();
    if (!item) return;
    engine::Handle<TipPanel> self(this);
    engine::Handle<TipItem> handle(item);
    // Two tips in quick succession use two items; once both have finished, the queue holds two and
    // a third tip reuses the one that finished first.
    item->Show(text,
               [self, handle]
               {
                   if (TipPanel* panel = self.Get()) panel->m_Items.push_back(handle);
               });
}

} // namespace View::Control
