#pragma once
// A goal volume: a capsule trigger that pushes every body inside upwards and reloads the level
// once the player has stayed inside long enough (an updraft, or a level's end).

#include "engine/scene/ComponentType.h"

namespace ct {

/// Makes its capsule collider a trigger. Every physics step, each collider inside whose own
/// object carries a rigid body gets an upward force; the player's colliders (objects tagged
/// "Player") also add the step to a timer, and once it is past `loadDelay` the scene that is
/// loaded now is requested again, once. The player leaving sets the timer back to 0.
class Goal final : public Component {
 public:
  /// The field table: "lift", "loadDelay", "nextLevelIndex"; requires a CapsuleCollider.
  static void Describe(ComponentTypeBuilder<Goal>& t);

  /// Newtons, straight up, held for every physics step on each body inside.
  float lift = 0;
  /// Seconds the player has to stay inside before the level reloads.
  float loadDelay = 0;
  /// Kept for level designers; the goal always reloads the scene that is loaded.
  float nextLevelIndex = 0;

  /// Makes the object's first collider a trigger.
  void OnCreate() override;
  /// Lifts the body, and counts the player's time inside.
  void OnTriggerStay(Collider& other) override;
  /// The player leaving starts the count again from 0.
  void OnTriggerExit(Collider& other) override;

 private:
  /// Seconds the player has stayed inside, one physics step per player collider inside.
  float counter = 0;
  /// Whether the reload has been asked for: the level asks only once, however many of the
  /// player's colliders stay inside until it goes.
  bool reloadRequested = false;
};

}  // namespace ct
