#pragma once
// Draws the debug overlay's lines with OpenGL ES 3 in one batch. Used only inside engine/render;
// needs a current GL context for its whole life.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/DebugDraw.h"

namespace ct {

class GlLineDrawer {
 public:
  /// Compiles its shader; fails with the GL log.
  static Result<std::unique_ptr<GlLineDrawer>> Create();
  ~GlLineDrawer();
  GlLineDrawer(const GlLineDrawer&) = delete;
  GlLineDrawer& operator=(const GlLineDrawer&) = delete;

  /// Draws `lines` over the picture in the current framebuffer: the parts in front of the
  /// scene at full strength, the hidden parts faint. Returns the GL draw calls made.
  int Draw(const DebugDraw& lines, const Mat4& viewProjection, int width, int height);

 private:
  GlLineDrawer() = default;
  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ct
