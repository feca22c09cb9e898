#pragma once
// What the game asks of a source of assets. The typed calls are templates over the asset's C++
// type (TextAsset, engine::AudioClip, engine::GameObject for templates, ...); they forward to the
// type-erased operations an implementation provides.
//
// Assets other than templates belong to the source and stay valid while it lives; a template
// load returns a new object in the scene.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "infra/enumerations/AssetType.h"

class IResourceMgr
{
public:
    IResourceMgr() = default;
    IResourceMgr(const IResourceMgr&) = delete;
    IResourceMgr& operator=(const IResourceMgr&) = delete;
    virtual ~IResourceMgr() = default;

    // The asset at `path` (without extension) of kind `type`, as a T; none when it is missing.
    template <class T> T* Load(std::string_view path, AssetType type)
    {
        return static_cast<T*>(LoadObject(path, type, typeid(T)));
    }

    // Asynchronous load; `callBack` receives the asset.
    template <class T> void LoadAsync(std::string_view path, AssetType type, std::function<void(T*)> callBack)
    {
        LoadObjectAsync(path, type, typeid(T),
                        callBack ? std::function<void(void*)>([cb = std::move(callBack)](void* asset)
                                                              { cb(static_cast<T*>(asset)); })
                                 : std::function<void(void*)>{});
    }

    // Load by address from an asset catalogue.
    template <class T>
    void LoadAsset(std::string_view address, std::function<void(T*)> onComplete, bool autoUnload,
                   std::function<void()> onFailed)
    {
        LoadObjectByAddress(address, typeid(T),
                            onComplete ? std::function<void(void*)>([cb = std::move(onComplete)](void* asset)
                                                                    { cb(static_cast<T*>(asset)); })
                                       : std::function<void(void*)>{},
                            autoUnload, std::move(onFailed));
    }

protected:
    virtual void* LoadObject(std::string_view path, AssetType type, const std::type_info& as) = 0;
    virtual void LoadObjectAsync(std::string_view path, AssetType type, const std::type_info& as,
                                 std::function<void(void*)> callBack) = 0;
    virtual void LoadObjectByAddress(std::string_view address, const std::type_info& as,
                                     std::function<void(void*)> onComplete, bool autoUnload,
                                     std::function<void()> onFailed) = 0;
};
