#pragma once
// A mesh drawn with its object's transform and its own material.

#include <string>

#include "engine/core/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// Draws a mesh: one made in code ("box", "sphere", "capsule", "cylinder", "gem", "ramp",
/// "quad", "plane"; see MeshData.h for their sizes) or a glTF model under assets/
/// ("models/tree.glb"), at its object's pose and scale.
class MeshRenderer final : public Renderer {
 public:
  static void Describe(ComponentTypeBuilder<MeshRenderer>& t);

  /// Name of the mesh. An unknown name draws nothing and is reported once.
  std::string mesh = "box";
  /// Whether it darkens what lies behind it from the sun.
  bool castShadows = true;
  /// Whether the sun's shadows fall on it.
  bool receiveShadows = true;

  /// Box around the mesh in its own model space (not scaled or moved); empty for an unknown mesh.
  /// A model file is read through the engine's render system (without one, only shapes made
  /// in code have bounds).
  Bounds MeshBounds() const;
  /// Box around the mesh as placed in the world by its object's transform.
  Bounds WorldBounds() const;
};

}  // namespace ct
