/*
 * Turns a vertex and a fragment source into one linked program: each stage is compiled on its own,
 * then both are attached and linked. A 0 passes failure up to the caller, and the error text is
 * written only on failure.
 */
#include "engine/render/GlShader.h"

namespace engine {
namespace {

GLuint CompileStage(const char* what, GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // Holds at most 1023 characters and the terminator, so a longer driver log is cut.
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("The ") + what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
          " shader failed to compile: " + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint BuildGlProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = CompileStage(what, GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return 0;
  const GLuint fragment = CompileStage(what, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; they go with the program, so neither
  // outcome below leaves one behind.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("The ") + what + " shader program failed to link: " + log;
  glDeleteProgram(program);
  return 0;
}

}  // namespace engine
