#include "combat/Combat.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "player/CombatLinks.h"

namespace ct {

void InstallPlayerCombatLinks() {
  CombatLinks::currentHealth = [](SceneObject& object) -> int* {
    Health* health = object.GetComponent<Health>();
    return health ? &health->currentHealth : nullptr;
  };
  CombatLinks::death = [](SceneObject& object) {
    if (Health* health = object.GetComponent<Health>()) health->Death();
  };
  CombatLinks::flash = [](SceneObject& object) {
    if (Health* health = object.GetComponent<Health>()) health->Flash();
  };
  CombatLinks::attack = [](SceneObject& attacker, SceneObject& victim, int damage, float pushHeight,
                           float pushForce) {
    if (DealDamage* deal = attacker.GetComponent<DealDamage>()) deal->Attack(victim, damage, pushHeight, pushForce);
  };
  CombatLinks::dealDamageType = &ComponentTypeOf<DealDamage>();
}

void RegisterCombatComponents(ComponentRegistry& registry) {
  registry.Register<Health>();
  registry.Register<DealDamage>();
  registry.Register<Hazard>();
  InstallPlayerCombatLinks();
}

}  // namespace ct
