/*
 * Finds the running engine's scene and turns a type into its bare name, cached for later calls
 * from any thread.
 */
#include "infra/tools/SingletonScene.h"

#include "base/Demangle.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"

engine::Scene* SingletonScene::Current()
{
    engine::Engine* current = engine::Engine::TryCurrent();
    return current ? &current->GetScene() : nullptr;
}

std::string_view SingletonScene::ShortName(const std::type_info& type)
{
    // Names are worked out once per type and kept for the process.
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard guard(lock);
    auto it = names.find(type);
    if (it != names.end()) return it->second;

    std::string name = Base::TypeName(type);
    // "Outer::(anonymous namespace)::TimeMgr<int>" -> "TimeMgr"
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Template arguments must be gone by now, as they can hold "::" too: "A::Box<B::C>" has become
    // "A::Box" and gives "Box", not "C>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    if (name.rfind("class ", 0) == 0) name.erase(0, 6); // MSVC's spelling
    // The returned view outlives the lock: entries are not erased, and rehashing leaves an
    // unordered_map's elements in place.
    return names.emplace(type, std::move(name)).first->second;
}
