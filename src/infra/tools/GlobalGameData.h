#pragma once

// Holder for game-wide data; the game keeps nothing here yet.
class GlobalGameData
{
};
