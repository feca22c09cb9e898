#pragma once
#include <string>
#include <utility>

// A shipped text resource, as the resource loader hands it out.
class TextAsset
{
public:
    explicit TextAsset(std::string content) : text(std::move(content)) {}
    std::string text;
};
