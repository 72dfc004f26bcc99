#pragma once
// Where the player's rules reach hit points, damage and enemies. Those live in the combat code,
// which builds on the player (it writes PlayerMove's `death`, an enemy bounces the player with
// `Jump`), so the player cannot call it directly. The combat code fills these links in when it
// registers its components; until a link is set, the effect that needs it is skipped and the
// rest of the rule still runs.

#include <functional>

namespace ct {

class Component;
class ComponentType;
class PlayerMove;
class SceneObject;

/// The player's links to health, damage and enemies. Process-wide; main thread only.
struct CombatLinks {
  /// The `currentHealth` of the Health on `object`, or null when it has none. Valid for the call.
  static inline std::function<int*(SceneObject& object)> currentHealth;
  /// Runs `Death` of the Health on `object`, if it has one.
  static inline std::function<void(SceneObject& object)> death;
  /// Runs `Flash` of the Health on `object` once, if it has one.
  static inline std::function<void(SceneObject& object)> flash;
  /// The stomp: calls `BouncedOn` of the EnemyAI on `enemy` for `player`, which is falling onto
  /// it, and returns that EnemyAI; null (and no bounce) when `enemy` has none.
  static inline std::function<Component*(SceneObject& enemy, PlayerMove& player)> bouncedOn;
  /// Runs `Attack` of the DealDamage on `attacker` against `victim` with an int damage, a push
  /// height and a push force, if `attacker` has one.
  static inline std::function<void(SceneObject& attacker, SceneObject& victim, int damage,
                                   float pushHeight, float pushForce)>
      attack;
  /// The type of `DealDamage`, which PlayerMove requires as a companion (the player stomps
  /// with it); null until the combat code registers, and then PlayerMove adds nothing for it.
  static inline const ComponentType* dealDamageType = nullptr;
};

}  // namespace ct
