/*
 * Registers the four combat component types with the registry it is given.
 */
#include "combat/Combat.h"

#include "engine/scene/ComponentType.h"

namespace ct {

void RegisterCombatComponents(ComponentRegistry& registry) {
  registry.Register<Health>();
  registry.Register<DealDamage>();
  registry.Register<Hazard>();
  registry.Register<EnemyAI>();
}

}  // namespace ct
