#pragma once
// A linked GL program built from a vertex and a fragment shader body (without version line).

#include <string>
#include <string_view>

#include "platform/gl/GlApi.h"

namespace platform::gl
{

class GlShader
{
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure returns false and leaves the compiler's log in *error.
    bool Build(std::string_view vertexBody, std::string_view fragmentBody, std::string* error);
    void Use() const;
    GLint Uniform(const char* name) const;
    GLuint Program() const { return _program; }

private:
    GLuint _program = 0;
};

} // namespace platform::gl
