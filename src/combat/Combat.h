#pragma once
// The combat components: hit points, attacks and hazards.

#include "combat/DealDamage.h"
#include "combat/Hazard.h"
#include "combat/Health.h"

namespace ct {

class ComponentRegistry;

/// Makes the combat component types known to scene files by name, and fills in the player's
/// links to them (healing, the kill volume, flashing a pickup, the stomp's attack, and
/// DealDamage as a companion of PlayerMove).
void RegisterCombatComponents(ComponentRegistry& registry);

/// Fills in the player's links to Health and DealDamage; called by RegisterCombatComponents.
void InstallPlayerCombatLinks();

}  // namespace ct
