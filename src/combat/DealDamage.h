#pragma once
// The attack of anything that hurts: a knock-back away from the attacker, and hit points taken
// unless the victim is still flashing from an earlier hit.

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

class Health;
class SceneObject;

/// Attacks made from its object's position. Stateless between calls.
class DealDamage final : public Component {
 public:
  /// Its (empty) field table.
  static void Describe(ComponentTypeBuilder<DealDamage>& t);

  /// Knocks `victim` back (when it has a rigid body that is not kinematic): its velocity is
  /// replaced by `pushForce` m/s along the direction from this object to it, with the vertical
  /// part of that direction set to `pushHeight` × 0.1, plus `pushHeight` m/s straight up. Then
  /// takes `dmg` hit points from its Health, unless that Health is flashing.
  void Attack(SceneObject& victim, int dmg, float pushHeight, float pushForce);

 private:
  Handle<Health> health;
};

}  // namespace ct
