#pragma once

// Kinds of shipped assets the resource loader reads.
enum class AssetType
{
    AudioClip = 0,
    TextAsset = 1,
    Prefab = 2,
    Sprite = 3,
    Atlas = 4,
    Shader = 5
};
