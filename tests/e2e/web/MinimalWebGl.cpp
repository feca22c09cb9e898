// The smallest WebGL2 program, built with the game's own browser flags (the same link options,
// optimisation and exceptions): a context, one shader, one triangle a frame. The browser tests
// load it beside the game and print the game's time to its first frame as a multiple of this
// one's, so the figure says what the game adds to what any WebGL2 page costs on that machine.
// Its first frame sets window.minimalFirstFrameMs (milliseconds after the page started loading,
// as the game's firstFrameMs).
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace
{

EM_JS(void, minimal_first_frame, (), { window.minimalFirstFrameMs = performance.now(); });

const char* const VertexSource = R"(#version 300 es
const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";
const char* const FragmentSource = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(0.85, 0.9, 0.95, 1.0); }
)";

bool firstDrawn = false;

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

EM_BOOL Frame(double /*time*/, void* /*user*/)
{
    glClearColor(0.06f, 0.09f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (!firstDrawn)
    {
        firstDrawn = true;
        minimal_first_frame();
    }
    return EM_TRUE;
}

} // namespace

int main()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VertexSource));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FragmentSource));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
