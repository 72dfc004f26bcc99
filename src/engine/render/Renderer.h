#pragma once
// Base of everything that draws: mesh renderers, 3D text and the screen tint.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ct {

/// Something drawn for its scene object. It is visible while it is enabled and its object is
/// active in the scene; hiding it (SetVisible(false)) keeps everything else about it.
class Renderer : public Component {
 public:
  /// This renderer's own material instance.
  Material material;

  /// Whether it is switched on (its `enabled` flag).
  bool Visible() const { return enabled; }
  /// Shows or hides it.
  void SetVisible(bool visible) { enabled = visible; }
  /// Whether it draws this frame: switched on and its object active in the scene.
  bool IsDrawn() const { return IsActiveAndEnabled() && !IsDestroyed(); }
  /// This renderer's material instance (the same object as `material`).
  Material& GetMaterial() { return material; }

 protected:
  Renderer() = default;
};

}  // namespace ct
