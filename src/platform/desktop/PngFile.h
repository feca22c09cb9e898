#pragma once
// Writes and reads back RGBA images as PNG files (stb_image_write; the reader is stb_image and
// serves the tests).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"

namespace platform::desktop
{

struct Image
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba; // top row first

    // The pixel at (x, y) with y counted from the top; out of range reads as transparent black.
    std::uint32_t At(int x, int y) const;
};

class PngFile
{
public:
    // Writes through a temporary file renamed over `path`, so a reader never sees half an image.
    static Base::Failure Write(const std::filesystem::path& path, const Image& image);
    static Base::Result<Image> Read(const std::filesystem::path& path);
};

} // namespace platform::desktop
