#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

// A picture in memory: 8-bit RGBA, rows from the top. Used for cursor images and sprites; the
// GL backends upload it the first time they draw it (keyed by Id).
struct Texture
{
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba; // Width * Height * 4 bytes

    static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                           std::vector<std::uint8_t> rgba)
    {
        auto t = std::make_shared<Texture>();
        t->Name = std::move(name);
        t->Width = width > 0 ? width : 0;
        t->Height = height > 0 ? height : 0;
        t->Rgba = std::move(rgba);
        t->Rgba.resize(static_cast<std::size_t>(t->Width) * static_cast<std::size_t>(t->Height) * 4u, 0);
        return t;
    }
};

} // namespace engine
