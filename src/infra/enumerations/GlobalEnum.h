#pragma once
// Game-wide enumerations. Only DebugColor is used by the game itself; the others name the reward
// of an advertisement, the store platform and the interface language.
class GlobalEnum
{
public:
    // Colour tag of a message sent to the game's debug channel (MyTools::Log).
    enum class DebugColor
    {
        Normal = 0,
        Red = 1,
        Yellow = 2,
        Green = 3
    };
    enum class AdRewardType
    {
        None = 0,
        Reset = 1,
        NextLevel = 2
    };
    enum class PlatformType
    {
        None = 0,
        Tap = 1,
        HaoYou = 2
    };
    enum class Language
    {
        EN = 0,
        SC = 1
    };
};
