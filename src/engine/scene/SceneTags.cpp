// The scene's index of tagged objects and the lookups by tag that use it. A level list builds
// one puzzle object per level, and each looks up the scene-wide objects it talks to by tag;
// walking the whole tree for every lookup made a start-up with many levels quadratic.

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine
{

void Scene::Retag(GameObject& object, std::string_view from, std::string_view to)
{
    if (from != GameObject::UntaggedTag)
    {
        const auto it = _tagged.find(from);
        if (it != _tagged.end())
        {
            std::erase(it->second, &object);
            if (it->second.empty()) _tagged.erase(it);
        }
    }
    if (to != GameObject::UntaggedTag)
    {
        auto it = _tagged.find(to);
        if (it == _tagged.end()) it = _tagged.emplace(std::string(to), std::vector<GameObject*>{}).first;
        it->second.push_back(&object);
    }
}

const std::vector<GameObject*>* Scene::Tagged(std::string_view tag) const
{
    const auto it = _tagged.find(tag);
    return it == _tagged.end() ? nullptr : &it->second;
}

bool Scene::Findable(const GameObject& object) const
{
    // What the walk from the roots over active objects reaches: active, and hanging from a root.
    if (!object.ActiveInHierarchy()) return false;
    const Transform* top = &object.GetTransform();
    while (top->Parent() != nullptr)
        top = top->Parent();
    return std::find(_roots.begin(), _roots.end(), top) != _roots.end();
}

namespace
{

int Depth(const Transform& t)
{
    int depth = 0;
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent())
        ++depth;
    return depth;
}

std::size_t IndexIn(const std::vector<Transform*>& list, const Transform* t)
{
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), t) - list.begin());
}

} // namespace

bool Scene::TreeBefore(const GameObject& a, const GameObject& b) const
{
    const Transform* x = &a.GetTransform();
    const Transform* y = &b.GetTransform();
    if (x == y) return false;
    int dx = Depth(*x);
    int dy = Depth(*y);
    // An ancestor comes before everything below it.
    for (; dx > dy; --dx)
    {
        x = x->Parent();
        if (x == y) return false;
    }
    for (; dy > dx; --dy)
    {
        y = y->Parent();
        if (y == x) return true;
    }
    while (x->Parent() != y->Parent())
    {
        x = x->Parent();
        y = y->Parent();
    }
    const Transform* parent = x->Parent();
    const std::vector<Transform*>& siblings = parent != nullptr ? parent->Children() : _roots;
    return IndexIn(siblings, x) < IndexIn(siblings, y);
}

GameObject* Scene::FirstInTreeOrder(const std::vector<GameObject*>& list, const GameObject* after) const
{
    GameObject* best = nullptr;
    for (GameObject* obj : list)
    {
        if (!Findable(*obj)) continue;
        if (after != nullptr && !TreeBefore(*after, *obj)) continue;
        if (best == nullptr || TreeBefore(*obj, *best)) best = obj;
    }
    return best;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    return FindWithTag(tag, [](const GameObject&) { return true; });
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(tag, found);
    return found;
}

void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    out.clear();
    if (tag == GameObject::UntaggedTag)
    {
        ForEachObject(
            [&](GameObject& obj)
            {
                if (obj.CompareTag(tag)) out.push_back(&obj);
            },
            false);
        return;
    }
    const std::vector<GameObject*>* list = Tagged(tag);
    if (list == nullptr) return;
    for (GameObject* obj : *list)
        if (Findable(*obj)) out.push_back(obj);
    std::sort(out.begin(), out.end(),
              [this](const GameObject* a, const GameObject* b) { return TreeBefore(*a, *b); });
}

} // namespace engine
