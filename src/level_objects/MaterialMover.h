#pragma once
// Scrolls the main texture of its object's material upwards at a constant rate (a river, a
// waterfall, a conveyor).

#include "engine/render/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

/// Every frame sets the "_MainTex" offset of its renderer's material to (0, game time ×
/// `scrollSpeed`): the offset follows the clock, so it stands still while time is stopped.
class MaterialMover final : public Component {
 public:
  /// The field table: "scrollSpeed", "rend".
  static void Describe(ComponentTypeBuilder<MaterialMover>& t);

  /// Texture offset units per second of game time.
  float scrollSpeed = 0.5f;
  /// The renderer whose material scrolls; replaced before the first frame by the object's own.
  Handle<Renderer> rend;

  /// Takes the object's own renderer as `rend`.
  void OnStart() override;
  /// Sets the texture offset from the game time.
  void OnFrame() override;
};

}  // namespace ct
