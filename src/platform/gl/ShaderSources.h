#pragma once
// The renderer's shaders, written once in the common subset of GLSL 3.30 core and GLSL ES 3.00.
// Only the first line differs between the desktop and web builds (see VersionLine).

#include <string>
#include <string_view>

namespace platform::gl
{

class ShaderSources
{
public:
    // "#version 330 core" on the desktop, "#version 300 es" plus default precisions on the web.
    static std::string_view VersionLine(bool gles);
    static std::string WithVersion(std::string_view body, bool gles);

    // Instanced meshes: per-vertex position and normal, per-instance model and normal matrices, colour and
    // emission. Lighting is one directional light plus ambient, switched by uLit.
    static std::string_view MeshVertex();
    static std::string_view MeshFragment();

    // Text glyphs and flat rectangles in one batch: a vertex with a negative texture coordinate
    // is drawn in its plain colour, otherwise the colour's alpha is multiplied by the atlas.
    static std::string_view QuadVertex();
    static std::string_view QuadFragment();
};

} // namespace platform::gl
