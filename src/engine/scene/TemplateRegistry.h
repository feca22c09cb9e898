#pragma once
// Templates by resource path (without extension, e.g. "Prefabs/TipItem"), for the resource
// loader: the app registers the game's templates at start, the loader instantiates them by path.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Template.h"

namespace engine
{

class TemplateRegistry
{
public:
    /// Registers `templ` under `path`; an existing entry is replaced (with a warning). An empty
    /// path or template is refused with an error and returns false.
    bool Register(std::string path, Template templ);
    bool Remove(std::string_view path);
    /// The template at `path`, or nullptr.
    const Template* Find(std::string_view path) const;
    bool Contains(std::string_view path) const { return Find(path) != nullptr; }
    std::vector<std::string> Paths() const;
    std::size_t Count() const { return _templates.size(); }

private:
    std::map<std::string, Template, std::less<>> _templates;
};

} // namespace engine
