/*
 * Hands the UI's component types to the given registry; a new type needs its own Register call
 * here.
 */
#include "engine/ui/Ui.h"

#include "engine/scene/ComponentType.h"

namespace ct {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<UiRect>();
  registry.Register<UiPanel>();
  registry.Register<UiText>();
  registry.Register<UiImage>();
  registry.Register<UiButton>();
  registry.Register<ActiveSwitch>();
}

}  // namespace ct
