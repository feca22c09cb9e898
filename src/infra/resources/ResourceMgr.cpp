/*
 * Maps a load type to its asset source; callers must be ready for null.
 */
#include "infra/resources/ResourceMgr.h"

#include "infra/resources/ResourcesLoader.h"

IResourceMgr* ResourceMgr::GetManager(LoadType type)
{
    switch (type)
    {
    case LoadType::Resource:
        return ResourcesLoader::Instance();
    case LoadType::AssetBundle:
        return nullptr;
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return nullptr;
}
