/*
 * Builds a GL program by compiling the two sources into shader objects, then attaching and linking
 * them. A failure at either stage deletes the GL objects made so far and returns the driver's log,
 * so the caller has a program to delete only on success.
 */
#include "engine/render/GlShader.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

namespace ct {

namespace {

Result<GLuint> Compile(GLenum kind, const char* source, std::string_view name) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // GL cuts a longer log to 2047 characters plus the terminator.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Error{fmt::format("shader {} does not compile: {}", name, log)};
  }
  return shader;
}

}  // namespace

Result<uint32_t> LinkProgram(const char* vertex, const char* fragment, std::string_view name) {
  auto vs = Compile(GL_VERTEX_SHADER, vertex, name);
  if (!vs) return vs.GetError();
  auto fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!fs) {
    glDeleteShader(*vs);
    return fs.GetError();
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vs);
  glAttachShader(program, *fs);
  glLinkProgram(program);
  // An attached shader is only marked here; GL frees it when the program goes, so neither path
  // below has shaders left to clean up.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    return Error{fmt::format("shader {} does not link: {}", name, log)};
  }
  return program;
}

}  // namespace ct
