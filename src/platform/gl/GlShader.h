#pragma once
// A linked GL program built from a vertex and a fragment shader body (without version line).

#include <string>
#include <string_view>

#include "base/Result.h"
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

    // Compiles and links; on failure returns the compiler's or the linker's log.
    Base::Failure Build(std::string_view vertexBody, std::string_view fragmentBody);
    void Use() const;
    GLint Uniform(const char* name) const;
    GLuint Program() const { return _program; }

private:
    GLuint _program = 0;
};

} // namespace platform::gl
