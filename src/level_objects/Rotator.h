#pragma once
// Spins its object about its own up axis at a constant rate (a windmill, a sign).

#include "engine/scene/ComponentType.h"

namespace ct {

/// Turns its object every frame by `speed` × frame time about the object's own y axis.
class Rotator final : public Component {
 public:
  /// The field table: "speed".
  static void Describe(ComponentTypeBuilder<Rotator>& t);

  /// Degrees per second about the object's own up axis; positive turns +z towards +x.
  float speed = 0;

  /// Turns by this frame's share of `speed`.
  void OnFrame() override;
};

}  // namespace ct
