#pragma once
// The game's shipped assets, read by kind from the engine's resources:
//   TextAsset  a text resource (assets/ folder, path without extension), as a TextAsset
//   AudioClip  a clip registered under that path (the game's clips are made by code)
//   Prefab     a copy of the designer template registered under that path, named after the
//              path's last segment; every load makes a new object
//   Atlas      "atlas/sprite": the sprite of that name in the atlas
//   Sprite, Shader: looked up like the others; this game ships none, so they are missing
// A missing asset (or one asked for as the wrong C++ type) is logged as path + " load fail!".
// Texts and clips are kept once loaded, for as long as the loader lives.
//
// The asynchronous and by-address forms load at once and call back before they return: with
// the asset, or with none once the reason is logged. This game has no asset catalogue, so an
// address is the asset's path and its kind follows from the C++ type asked for (TextAsset,
// engine::AudioClip, engine::GameObject for a template); a missing asset calls onFailed when
// one is given, else onComplete with none. autoUnload has nothing to do: what the loader keeps
// lives as long as it does.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "infra/resources/IResourceMgr.h"
#include "infra/tools/Singleton.h"

class ResourcesLoader : public Singleton<ResourcesLoader>, public IResourceMgr
{
public:
    // Read by no operation; the folder of the configuration tables.
    std::string m_BasePath = "Jsons/";

protected:
    void Start() override;

    void* LoadObject(std::string_view path, AssetType type, const std::type_info& as) override;
    void LoadObjectAsync(std::string_view path, AssetType type, const std::type_info& as,
                         std::function<void(void*)> callBack) override;
    void LoadObjectByAddress(std::string_view address, const std::type_info& as,
                             std::function<void(void*)> onComplete, bool autoUnload,
                             std::function<void()> onFailed) override;

private:
    void* LoadText(std::string_view path);
    void* LoadClip(std::string_view path);
    void* LoadPrefab(std::string_view path);

    std::map<std::string, std::shared_ptr<void>, std::less<>> m_Texts;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> m_Clips;
};
