#pragma once
// The one place the renderer includes OpenGL from. The desktop build talks to OpenGL 3.3 core
// through the glad loader generated at build time; the web build uses Emscripten's GLES 3.0
// (WebGL2) headers. The renderer only calls functions present in both.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define QUORLET_GLES 1
#else
#include <glad/gl.h>
#define QUORLET_GLES 0
#endif
