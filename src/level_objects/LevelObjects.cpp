/*
 * Hands the level object types to the component registry, one call for each type; a new type needs
 * its own line here before scene files can name it.
 */
#include "level_objects/LevelObjects.h"

namespace ct {

void RegisterLevelObjectComponents(ComponentRegistry& registry) {
  registry.Register<TriggerParent>();
  registry.Register<MoveToPoints>();
  registry.Register<Water>();
  registry.Register<DestroyObject>();
  registry.Register<Rotator>();
  registry.Register<WheelController>();
  registry.Register<MaterialMover>();
  registry.Register<ChestDemo>();
  registry.Register<DemoTextFade>();
  registry.Register<Coin>();
  registry.Register<Checkpoint>();
  registry.Register<Goal>();
  registry.Register<RadarSystem1>();
  registry.Register<PressurePlate>();
}

}  // namespace ct
