#pragma once
// What a level restart needs of the level list: whether it is in list mode, which level is in
// play, and rebuilding that level as shipped.
class IRestartLevelList
{
public:
    virtual ~IRestartLevelList() = default;
    // List mode: the player drags the list and no board takes input.
    virtual bool ScrollEnabled() const = 0;
    // The index of the selected level in the list.
    virtual int SelectedLevel() const = 0;
    // Rebuilds the selected level as shipped (its board controller's Init with restart).
    virtual void RestartSelectedLevel() = 0;
};
