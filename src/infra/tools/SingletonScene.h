#pragma once
// Where Singleton<T>::Instance looks for and creates its objects: the scene of the engine that
// is running (none before it exists and after it is gone).
#include <string_view>
#include <typeinfo>

namespace engine
{
class Scene;
}

class SingletonScene
{
public:
    static engine::Scene* Current();
    // A type's name without namespaces and template arguments ("TimeMgr").
    static std::string_view ShortName(const std::type_info& type);
};
