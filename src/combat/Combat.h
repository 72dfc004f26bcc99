#pragma once
// The combat components: hit points, attacks, hazards and enemies.

#include "combat/DealDamage.h"
#include "combat/EnemyAI.h"
#include "combat/Hazard.h"
#include "combat/Health.h"

namespace ct {

class ComponentRegistry;

/// Makes the combat component types known to scene files by name.
void RegisterCombatComponents(ComponentRegistry& registry);

}  // namespace ct
