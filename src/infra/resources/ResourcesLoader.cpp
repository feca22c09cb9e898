/*
 * Serves texts, audio clips and prefab copies by path. The asynchronous and by-address calls both
 * go through LoadObject, which picks a private loader by asset kind and logs when it yields
 * nothing. Texts and clips are looked up in a map first and stored there only on success, so a
 * path that failed is tried again at the next request. Prefabs bypass the maps.
 */
#include "infra/resources/ResourcesLoader.h"

#include <string>

#include "base/Demangle.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "infra/resources/TextAsset.h"

void ResourcesLoader::Start()
{
    GetGameObject().SetPersistent(true);
}

void* ResourcesLoader::LoadObject(std::string_view path, AssetType type, const std::type_info& as)
{
    void* asset = nullptr;
    switch (type)
    {
    case AssetType::TextAsset:
        // The typed templates cast the returned void* to T unchecked, so the type asked for has to
        // match here exactly; a mismatch leaves asset null.
        if (as == typeid(TextAsset)) asset = LoadText(path);
        break;
    case AssetType::AudioClip:
        // typeid ignores top-level const, so a request for const engine::AudioClip matches as
        // well.
        if (as == typeid(engine::AudioClip)) asset = LoadClip(path);
        break;
    case AssetType::Prefab:
        if (as == typeid(engine::GameObject)) asset = LoadPrefab(path);
        break;
    case AssetType::Atlas:
    case AssetType::Sprite:
    case AssetType::Shader:
        // The game ships no pictures, atlases or shader assets: these are always missing.
        break;
    }
    if (asset == nullptr) engine::Log::Error(std::string(path) + " load fail!");
    return asset;
}

void ResourcesLoader::LoadObjectAsync(std::string_view path, AssetType type, const std::type_info& as,
                                      std::function<void(void*)> callBack)
{
    void* asset = LoadObject(path, type, as);
    if (callBack) callBack(asset);
}

void ResourcesLoader::LoadObjectByAddress(std::string_view address, const std::type_info& as,
                                          std::function<void(void*)> onComplete, bool /*autoUnload*/,
                                          std::function<void()> onFailed)
{
    void* asset = nullptr;
    // LoadObject logs its own failures, so only a type that matches no branch is logged here.
    if (as == typeid(TextAsset))
        asset = LoadObject(address, AssetType::TextAsset, as);
    else if (as == typeid(engine::AudioClip))
        asset = LoadObject(address, AssetType::AudioClip, as);
    else if (as == typeid(engine::GameObject))
        asset = LoadObject(address, AssetType::Prefab, as);
    else
        engine::Log::Error(std::string(address) + " load fail! (no asset of the type " + Base::TypeName(as) +
                           " is shipped)");
    if (asset == nullptr && onFailed)
        onFailed();
    else if (onComplete)
        onComplete(asset);
}

void* ResourcesLoader::LoadText(std::string_view path)
{
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    if (auto it = m_Texts.find(path); it != m_Texts.end()) return it->second.get();
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr) return nullptr;
    std::optional<std::string> text = app->GetResources().LoadText(path);
    if (!text) return nullptr;
    auto asset = std::make_shared<TextAsset>(std::move(*text));
    // Taken before asset is moved into the map; the move does not relocate the TextAsset, so the
    // pointer stays good while the entry exists.
    void* raw = asset.get();
    m_Texts.emplace(std::string(path), std::move(asset));
    return raw;
}

void* ResourcesLoader::LoadClip(std::string_view path)
{
    if (auto it = m_Clips.find(path); it != m_Clips.end()) return const_cast<void*>(it->second.get());
    engine::Application* app = engine::Application::TryCurrent();
    if (app == nullptr) return nullptr;
    std::shared_ptr<const engine::AudioClip> clip = app->GetResources().LoadClip(path);
    if (!clip) return nullptr;
    // Clips are shared and never changed; callers load them as const engine::AudioClip.
    void* raw = const_cast<engine::AudioClip*>(clip.get());
    m_Clips.emplace(std::string(path), std::move(clip));
    return raw;
}

void* ResourcesLoader::LoadPrefab(std::string_view path)
{
    engine::Engine& engine = GetEngine();
    const engine::Template* templ = engine.Templates().Find(path);
    if (templ == nullptr) return nullptr;
    engine::GameObject* copy = engine.GetScene().Instantiate(*templ);
    if (copy == nullptr) return nullptr;
    // "ui/Button" gives the name "Button"; a path without a slash is used whole.
    auto slash = path.rfind('/');
    copy->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    return copy;
}
