/*
 * Scrolls a texture by writing an offset worked out from the game clock each frame, on the
 * renderer found at start.
 */
#include "level_objects/MaterialMover.h"

#include "engine/assets/ReferenceCodecs.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

void MaterialMover::Describe(ComponentTypeBuilder<MaterialMover>& t) {
  t.Name("MaterialMover");
  t.Field("scrollSpeed", &MaterialMover::scrollSpeed);
  t.Field("rend", &MaterialMover::rend);
}

void MaterialMover::OnStart() { rend = Handle<Renderer>(Object().GetComponent<Renderer>()); }

void MaterialMover::OnFrame() {
  Renderer* renderer = rend.Get();
  // Without a renderer of its own there is nothing to scroll.
  if (!renderer) return;
  // Taken from the clock rather than summed per frame, so frame rate does not matter: 10 s at 0.5
  // gives 5.
  const float offset = float(GetEngine().GetTime().GameTime() * scrollSpeed);
  renderer->GetMaterial().SetTextureOffset(kMainTextureProperty, {0, offset});
}

}  // namespace ct
