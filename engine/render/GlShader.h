#pragma once
// GlShader: builds the OpenGL programs of our renderers (the world's and the
// interface's) from GLSL sources, with one error text that names the program and
// carries the driver's log. Needs a current OpenGL 3.3 context.
#include <epoxy/gl.h>

#include <string>

namespace engine {

/// Compiles and links a program; 0 with `error` naming `what` and the driver's log
/// when a stage fails to compile or the program fails to link.
GLuint BuildGlProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine
