#include "engine/render/GlLineDrawer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/render/GlShader.h"

namespace ct {

namespace {

// Lines are pulled a little towards the eye so that an outline lying on a surface (a collider
// that matches its mesh) wins the depth test against it.
constexpr const char* kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uAlpha;
out vec4 vColor;
void main() {
  vColor = vec4(aColor.rgb, aColor.a * uAlpha);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_Position.z -= 0.0004 * gl_Position.w;
}
)";

constexpr const char* kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Strength of the lines hidden behind the scene.
constexpr float kHiddenAlpha = 0.3f;
// Width of the lines at a picture 720 pixels high; wider on bigger pictures.
constexpr float kLinePixelsAt720 = 2.0f;

}  // namespace

Result<std::unique_ptr<GlLineDrawer>> GlLineDrawer::Create() {
  auto program = LinkProgram(kLineVertex, kLineFragment, "debug line");
  if (!program) return program.GetError();
  std::unique_ptr<GlLineDrawer> d(new GlLineDrawer());
  d->program_ = *program;

  glGenVertexArrays(1, &d->vao_);
  glGenBuffers(1, &d->buffer_);
  glBindVertexArray(d->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, d->buffer_);
  const GLsizei stride = sizeof(DebugVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DebugVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DebugVertex, color)));
  glBindVertexArray(0);
  return d;
}

GlLineDrawer::~GlLineDrawer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

int GlLineDrawer::Draw(const DebugDraw& lines, const Mat4& viewProjection, int width, int height) {
  const auto& v = lines.Vertices();
  if (v.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const std::size_t bytes = v.size() * sizeof(DebugVertex);
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), v.data());

  glViewport(0, 0, width, height);
  glUseProgram(program_);
  glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
  glLineWidth(std::clamp(kLinePixelsAt720 * float(height) / 720.0f, range[0], range[1]));
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const GLint alpha = glGetUniformLocation(program_, "uAlpha");
  // Everything faint first, then what the scene does not hide at full strength over it.
  glDisable(GL_DEPTH_TEST);
  glUniform1f(alpha, kHiddenAlpha);
  glDrawArrays(GL_LINES, 0, GLsizei(v.size()));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUniform1f(alpha, 1.0f);
  glDrawArrays(GL_LINES, 0, GLsizei(v.size()));

  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glLineWidth(1);
  glBindVertexArray(0);
  glUseProgram(0);
  return 2;
}

}  // namespace ct
