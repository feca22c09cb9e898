/*
 * Turns the designer's templates into live view objects and schedules their destruction. The three
 * typed getters share one path, which copies the template under the parent and hands back the view
 * component found on the copy, while grid lines skip the component check and come back as bare
 * objects. The pool holds no list of what it made, so the caller has to keep the pointer and pass
 * it to the matching release.
 */
#include "view/board/ItemPool.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/NodeView.h"

namespace View::Game
{

namespace
{
// Left undefined on purpose of the three specialisations below: a new view type passed to Make
// needs its own, or the program does not link.
template <class View> const char* ViewName();
template <> const char* ViewName<Items::NodeView>()
{
    return "node view";
}
template <> const char* ViewName<Items::ArcView>()
{
    return "arc view";
}
template <> const char* ViewName<Items::FieldView>()
{
    return "field view";
}
} // namespace

// Returns null in three cases: no template (logged), a failed Instantiate (not logged here) and a
// copy without the wanted component (logged).
template <class View> View* ItemPool::Make(const engine::Template& templ, engine::Transform* parent)
{
    if (!templ)
    {
        engine::Log::Error(std::string("ItemPool on ") + GetGameObject().Name() + " has no template for a " +
                           ViewName<View>());
        return nullptr;
    }
    engine::GameObject* obj = GetScene().Instantiate(templ, parent);
    if (!obj) return nullptr;
    if (View* view = obj->GetComponent<View>()) return view;
    engine::Log::Error("The template " + templ.Name() + " has no " + std::string(ViewName<View>()));
    // The copy is already in the scene under the parent, and the caller gets no pointer to it, so
    // it has to be removed here.
    GetScene().Destroy(obj);
    return nullptr;
}

Items::NodeView* ItemPool::GetNode(engine::Transform* parent)
{
    return Make<Items::NodeView>(NodePrefab, parent);
}
Items::ArcView* ItemPool::GetArc(engine::Transform* parent)
{
    return Make<Items::ArcView>(ArcPrefab, parent);
}
Items::FieldView* ItemPool::GetField(engine::Transform* parent)
{
    return Make<Items::FieldView>(FieldPrefab, parent);
}

engine::GameObject* ItemPool::GetGridLine(engine::Transform* parent)
{
    if (!GridLinePrefab)
    {
        engine::Log::Error("ItemPool on " + GetGameObject().Name() + " has no grid line template");
        return nullptr;
    }
    return GetScene().Instantiate(GridLinePrefab, parent);
}

// Destroys the whole object that carries the view, not just the component. The delay leaves the
// caller time for a leaving animation, and null is ignored.
void ItemPool::Release(Items::NodeView* node, float delay)
{
    if (node) GetScene().Destroy(&node->GetGameObject(), delay);
}

void ItemPool::Release(Items::ArcView* arc, float delay)
{
    if (arc) GetScene().Destroy(&arc->GetGameObject(), delay);
}

void ItemPool::Release(Items::FieldView* field, float delay)
{
    if (field) GetScene().Destroy(&field->GetGameObject(), delay);
}

void ItemPool::ReleaseGridLines(engine::GameObject* obj, float delay)
{
    if (obj) GetScene().Destroy(obj, delay);
}

} // namespace View::Game
