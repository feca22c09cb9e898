/*
 * Keeps templates in a map sorted by path and hands out pointers into it, so whoever holds a
 * pointer from `Find` depends on that entry not being removed.
 */
#include "engine/scene/TemplateRegistry.h"

#include "engine/log/Log.h"

namespace engine
{

bool TemplateRegistry::Register(std::string path, Template templ)
{
    if (path.empty() || !templ)
    {
        Log::Error("A template needs a path and a builder: '" + path + "' was not registered");
        return false;
    }
    auto it = _templates.find(path);
    if (it != _templates.end())
    {
        Log::Warning("Template '" + path + "' registered twice; the later one is kept");
        // Assigned in place, so a pointer from an earlier `Find` stays valid and now sees the new
        // template.
        it->second = std::move(templ);
        return true;
    }
    _templates.emplace(std::move(path), std::move(templ));
    return true;
}

bool TemplateRegistry::Remove(std::string_view path)
{
    auto it = _templates.find(path);
    if (it == _templates.end()) return false;
    _templates.erase(it);
    return true;
}

const Template* TemplateRegistry::Find(std::string_view path) const
{
    auto it = _templates.find(path);
    // The pointer refers to the map's own entry: adding other paths leaves it valid, `Remove` of
    // this path ends it.
    return it == _templates.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(_templates.size());
    for (const auto& [path, templ] : _templates)
        paths.push_back(path);
    return paths;
}

} // namespace engine
