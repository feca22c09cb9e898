#pragma once

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace engine
{

// The system mouse cursor the game asks for: an image with its hotspot (pixels from the image's
// top-left corner), or the system's own arrow when Image is null. Desktop backends apply it when
// Version changes; touch screens have no cursor and ignore it.
class Cursor
{
public:
    enum class Mode
    {
        Auto = 0,      // the platform draws it as a hardware cursor when it can
        ForceSoftware, // drawn by the game
    };

    void Set(std::shared_ptr<const Texture> image, Vector2 hotspot, Mode mode = Mode::Auto)
    {
        _image = std::move(image);
        _hotspot = hotspot;
        _mode = mode;
        ++_version;
    }

    const std::shared_ptr<const Texture>& Image() const { return _image; }
    Vector2 Hotspot() const { return _hotspot; }
    Mode CursorMode() const { return _mode; }
    std::uint64_t Version() const { return _version; }

private:
    std::shared_ptr<const Texture> _image;
    Vector2 _hotspot{0.0f};
    Mode _mode = Mode::Auto;
    std::uint64_t _version = 0;
};

} // namespace engine
