/*
 * Registers the splash and menu components with the registry it is given.
 */
#include "front_end/FrontEnd.h"

namespace ct {

void RegisterFrontEndComponents(ComponentRegistry& registry) {
  registry.Register<StartAd>();
  registry.Register<MainMenu>();
}

}  // namespace ct
