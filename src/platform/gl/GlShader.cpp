/*
 * Compiles two shader bodies, links them and keeps the program only if every stage succeeded.
 * Build replaces the held program as its last step, so a failed rebuild leaves the earlier one in
 * use. Uniform locations belong to one link and must be fetched again after each successful Build.
 */
#include "platform/gl/GlShader.h"

#include <vector>

#include "platform/gl/ShaderSources.h"

namespace platform::gl
{
namespace
{

std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the closing null and is 0 when there is no log. At least one zero byte
    // is kept, so the result is then an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum type, const std::string& source, std::string* error)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        if (error)
            *error =
                (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader()
{
    if (_program != 0) glDeleteProgram(_program);
}

bool GlShader::Build(std::string_view vertexBody, std::string_view fragmentBody, std::string* error)
{
    const bool gles = QUORLET_GLES != 0;
    GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSources::WithVersion(vertexBody, gles), error);
    if (vs == 0) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSources::WithVersion(fragmentBody, gles), error);
    if (fs == 0)
    {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only flags attached shaders for deletion; they go with the program, so the failure path
    // below needs to delete nothing else.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        if (error) *error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (_program != 0) glDeleteProgram(_program);
    _program = program;
    return true;
}

void GlShader::Use() const
{
    glUseProgram(_program);
}

GLint GlShader::Uniform(const char* name) const
{
    // Gives -1 for a name that is not an active uniform, such as one the shader never uses;
    // glUniform calls ignore that location.
    return glGetUniformLocation(_program, name);
}

} // namespace platform::gl
