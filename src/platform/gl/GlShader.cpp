/*
 * Compiles two shader bodies, links them and swaps the new program in for the one held before.
 * Both stages pass through one compile helper, which carries the driver's log back as a failed
 * result. Build returns that text at the first step that fails and leaves the held program as it
 * was. A current GL context is needed throughout, also for destroying an object that holds a
 * program.
 */
#include "platform/gl/GlShader.h"

#include <utility>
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
    // GL's length counts the closing null and is 0 without a log, so at least one zero byte is
    // kept and data() reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

Base::Result<GLuint> Compile(GLenum type, const std::string& source)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::string log =
            (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return Base::Result<GLuint>::Fail(std::move(log));
    }
    return Base::Result<GLuint>::Ok(shader);
}

} // namespace

GlShader::~GlShader()
{
    if (_program != 0) glDeleteProgram(_program);
}

Base::Failure GlShader::Build(std::string_view vertexBody, std::string_view fragmentBody)
{
    const bool gles = QUORLET_GLES != 0;
    const Base::Result<GLuint> vertex =
        Compile(GL_VERTEX_SHADER, ShaderSources::WithVersion(vertexBody, gles));
    if (!vertex) return vertex.Error();
    const Base::Result<GLuint> fragment =
        Compile(GL_FRAGMENT_SHADER, ShaderSources::WithVersion(fragmentBody, gles));
    if (!fragment)
    {
        glDeleteShader(*vertex);
        return fragment.Error();
    }
    const GLuint vs = *vertex;
    const GLuint fs = *fragment;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only flagged here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::string log = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return log;
    }
    // Replaced only after a successful link. Uniform locations taken from the old program must be
    // looked up again.
    if (_program != 0) glDeleteProgram(_program);
    _program = program;
    return std::nullopt;
}

void GlShader::Use() const
{
    glUseProgram(_program);
}

GLint GlShader::Uniform(const char* name) const
{
    return glGetUniformLocation(_program, name);
}

} // namespace platform::gl
