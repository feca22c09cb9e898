/*
 * Tries an object's components in order with dynamic_cast and returns the first that implements
 * the level-list interface.
 */
#include "view/hud/ILevelList.h"

#include "engine/scene/GameObject.h"

namespace View::Control
{

ILevelList* ILevelList::On(const engine::GameObject* obj)
{
    if (!obj) return nullptr;
    for (const auto& component : obj->Components())
        if (auto* list = dynamic_cast<ILevelList*>(component.get())) return list;
    return nullptr;
}

} // namespace View::Control
