/*
 * Registers the controller, the pause panel and the captions with the component registry.
 */
#include "level_flow/LevelFlow.h"

namespace ct {

void RegisterLevelFlowComponents(ComponentRegistry& registry) {
  registry.Register<GUIManager>();
  registry.Register<PausePanel>();
  registry.Register<VoiceCaptions>();
}

}  // namespace ct
