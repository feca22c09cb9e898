// quorlet_png_stats FILE [MIN_COLOURS MIN_COVERAGE]: reads a PNG and prints its size, how many
// distinct colours it has, its most common colour (the background) and the share of pixels
// that differ from it. With the two limits it fails (exit 1) when the picture has fewer
// colours or less foreground than that: the end-to-end scripts use it to tell a real frame
// from a blank or single-colour one.
//
// quorlet_png_stats FILE --pixel X Y MIN: prints the colour at (X, Y), counted from the top-left
// corner, and fails unless each of its red, green and blue channels is at least MIN (0..255):
// a light panel drawn over the dark game, for instance.
#include "platform/desktop/PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

int main(int argc, char** argv)
{
    const bool pixel = argc == 6 && std::string(argv[2]) == "--pixel";
    if (argc != 2 && argc != 4 && !pixel)
    {
        std::fprintf(stderr, "usage: %s FILE [MIN_COLOURS MIN_COVERAGE]\n       %s FILE --pixel X Y MIN\n",
                     argv[0], argv[0]);
        return 2;
    }
    auto read = platform::desktop::PngFile::Read(argv[1]);
    if (!read)
    {
        std::fprintf(stderr, "%s\n", read.Error().c_str());
        return 1;
    }
    const platform::desktop::Image& image = *read;
    if (pixel)
    {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        const unsigned min = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
        if (x < 0 || y < 0 || x >= image.Width || y >= image.Height)
        {
            std::fprintf(stderr, "(%d, %d) is outside the %dx%d picture\n", x, y, image.Width, image.Height);
            return 1;
        }
        const std::uint32_t c = image.At(x, y);
        const unsigned r = (c >> 24) & 0xffu, g = (c >> 16) & 0xffu, b = (c >> 8) & 0xffu;
        std::printf("pixel=%02x%02x%02x\n", r, g, b);
        if (r < min || g < min || b < min)
        {
            std::fprintf(stderr, "the pixel at (%d, %d) is %02x%02x%02x, darker than %u in a channel\n", x, y,
                         r, g, b, min);
            return 1;
        }
        return 0;
    }
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            ++counts[image.At(x, y) | 0xffu];
    std::uint32_t background = 0;
    std::size_t most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most)
        {
            most = n;
            background = colour;
        }
    const double total = static_cast<double>(image.Width) * image.Height;
    const double coverage = total > 0 ? 1.0 - static_cast<double>(most) / total : 0.0;
    std::printf("size=%dx%d colours=%zu background=%06x coverage=%.4f\n", image.Width, image.Height,
                counts.size(), static_cast<unsigned>(background >> 8), coverage);
    if (argc == 4)
    {
        const std::size_t minColours = std::strtoul(argv[2], nullptr, 10);
        const double minCoverage = std::strtod(argv[3], nullptr);
        if (counts.size() < minColours || coverage < minCoverage)
        {
            std::fprintf(stderr,
                         "the picture looks blank: %zu colours (want %zu), %.4f foreground (want %.4f)\n",
                         counts.size(), minColours, coverage, minCoverage);
            return 1;
        }
    }
    return 0;
}
