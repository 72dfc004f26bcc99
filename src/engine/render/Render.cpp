/*
 * Registers the drawing components; a new kind needs its own line here before scene files can name
 * it.
 */
#include "engine/render/Render.h"

#include "engine/scene/ComponentType.h"

namespace ct {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<Light>();
  registry.Register<Environment>();
  registry.Register<MeshRenderer>();
  registry.Register<WorldText>();
  registry.Register<ScreenTint>();
}

}  // namespace ct
