#pragma once
// The navigation's tip panel: a short text that rises and vanishes.
#include <string>

class ITipPanel
{
public:
    virtual ~ITipPanel() = default;
    virtual void ShowTip(const std::string& info) = 0;
};
