/*
 * Holds the GLSL of two programs, instanced meshes and batched quads, as bodies without a version
 * line. WithVersion must join each body with the line for the target before it is compiled. Within
 * a program the outputs of the vertex stage and the inputs of the fragment stage are matched by
 * name and type, so change them in pairs.
 */
#include "platform/gl/ShaderSources.h"

namespace platform::gl
{

std::string_view ShaderSources::VersionLine(bool gles)
{
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

std::string ShaderSources::WithVersion(std::string_view body, bool gles)
{
    // GLSL wants the version directive ahead of all other code, so it goes in first and a body
    // must not bring its own.
    std::string source(VersionLine(gles));
    source += body;
    return source;
}

// An attribute holds at most four components, so the model matrix arrives as four columns and the
// normal matrix as three, whose w is ignored. Locations 2 to 10 are per instance and must agree
// with the vertex array setup.
std::string_view ShaderSources::MeshVertex()
{
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iNormal0;
layout(location = 7) in vec4 iNormal1;
layout(location = 8) in vec4 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
  // The inverse transpose keeps normals right under the stretched scales of arcs and lines.
  vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
  vColor = iColor;
  vEmission = iEmission.rgb;
}
)";
}

// Interpolation shortens normals, hence the normalize; uLightDirection must already have unit
// length and points away from the light. Emission is added after lighting, so it shows in shadow
// too: 0.8 x (0.3 + 1.0 x 0.5) + 0.5 = 1.14, cut to 1.
std::string_view ShaderSources::MeshFragment()
{
    return R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;

in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;

out vec4 fragColor;

void main() {
  vec3 color = vColor.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    color *= uAmbient + uLightColor * diffuse;
  }
  fragColor = vec4(min(color + vEmission, vec3(1.0)), vColor.a);
}
)";
}

std::string_view ShaderSources::QuadVertex()
{
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;

void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";
}

// The discard keeps almost invisible fragments, such as the empty area around a glyph, from
// writing colour or depth.
std::string_view ShaderSources::QuadFragment()
{
    return R"(
uniform sampler2D uAtlas;
uniform int uPicture;  // 1: uAtlas holds a sprite's RGBA picture; 0: the glyph atlas

in vec2 vUv;
in vec4 vColor;

out vec4 fragColor;

void main() {
  if (vUv.x < 0.0) {
    fragColor = vColor;
  } else if (uPicture == 1) {
    fragColor = vColor * texture(uAtlas, vUv);
  } else {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
  }
  if (fragColor.a <= 0.002) discard;
}
)";
}

} // namespace platform::gl
