#pragma once
#include <string_view>

// Resource folders of the game's shipped text resources.
class PathConfig
{
public:
    // Folder of the configuration tables: "Jsons/TableConfig", "Jsons/GameConfigTable", ...
    static constexpr std::string_view JSONCONFIG = "Jsons/";
};
