#pragma once
// A colour laid over the whole picture, such as the under-water filter.

#include "engine/render/Renderer.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// While visible, blends its material colour over everything drawn in 3D (under the UI) by the
/// colour's alpha.
class ScreenTint final : public Renderer {
 public:
  static void Describe(ComponentTypeBuilder<ScreenTint>& t);
  ScreenTint() { material.color = {0.1f, 0.3f, 0.6f, 0.4f}; }
};

}  // namespace ct
