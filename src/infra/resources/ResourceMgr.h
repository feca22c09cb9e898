#pragma once
#include "infra/enumerations/LoadType.h"
#include "infra/resources/IResourceMgr.h"

// The asset source for a load type.
class ResourceMgr
{
public:
    // The shipped resources (ResourcesLoader) for Resource; none for AssetBundle, which the game
    // does not support.
    static IResourceMgr* GetManager(LoadType type);
};
