#pragma once

// Where assets come from: the game's shipped resources, or asset bundles (not supported).
enum class LoadType
{
    Resource = 0,
    AssetBundle = 1
};
