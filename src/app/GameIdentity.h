#pragma once
// Who the game is, for the engine and the platforms, which hold no name or font of their own:
// the window's title, the name of its data folders and log file, and the font its texts are
// drawn in (inside the assets folder).

#include "engine/runtime/RunOptions.h"

namespace app
{

inline engine::GameIdentity QuorletIdentity()
{
    engine::GameIdentity game;
    game.Title = "Quorlet";
    game.FolderName = "quorlet";
    game.FontFile = "fonts/QuorletSans-Subset.otf";
    return game;
}

} // namespace app
