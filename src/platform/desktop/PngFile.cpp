/*
 * Converts between PNG files and tightly packed RGBA images using the stb libraries, whose code is
 * compiled privately into this unit. Write encodes fully into memory before touching the disk,
 * while Read lets stb open the file and copies the result.
 */
#include "platform/desktop/PngFile.h"

#include <string_view>
#include <utility>

#include "base/SafeFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace platform::desktop
{
namespace
{

// Called by stb with pieces of encoded output; `context` is the vector that Write passed, and each
// piece goes on its end.
void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::uint32_t Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    // Four bytes per pixel, row by row: (2, 1) in a 4-wide image starts at byte 24. The result is
    // packed 0xRRGGBBAA, so opaque red is 0xFF0000FF.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(Rgba[i]) << 24 | static_cast<std::uint32_t>(Rgba[i + 1]) << 16 |
           static_cast<std::uint32_t>(Rgba[i + 2]) << 8 | static_cast<std::uint32_t>(Rgba[i + 3]);
}

Base::Failure PngFile::Write(const std::filesystem::path& path, const Image& image)
{
    const std::size_t expected =
        static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
    // A negative side makes `expected` meaningless, but is rejected before the sizes are compared.
    if (image.Width <= 0 || image.Height <= 0 || image.Rgba.size() != expected) return "no image to write";
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(Append, &png, image.Width, image.Height, 4, image.Rgba.data(),
                                image.Width * 4))
        return "the image could not be encoded as PNG";
    // Through the crash-safe writer: a screenshot is either the old picture or the new one.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    return Base::SafeFile::Write(path.string(), bytes);
}

Base::Result<Image> PngFile::Read(const std::filesystem::path& path)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; `channels` receives the file's own
    // count.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) return Base::Result<Image>::Fail("cannot read " + path.string() + " as PNG");
    Image image;
    image.Width = w;
    image.Height = h;
    image.Rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // stb owns its buffer, so it is freed once copied.
    stbi_image_free(data);
    return Base::Result<Image>::Ok(std::move(image));
}

} // namespace platform::desktop
