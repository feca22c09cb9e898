#pragma once

#include <string>

namespace Core::Game
{

// Title, description and version of a level pack; all empty when created.
struct LevelPackInfo
{
    std::string Title;
    std::string Description;
    std::string Version;

    friend bool operator==(const LevelPackInfo&, const LevelPackInfo&) = default;
};

} // namespace Core::Game
