#pragma once
// An enemy: it runs after what it sees, hits what comes within reach, and bounces a player who
// lands on it from above.

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class Animator;
class CharacterMotor;
class DealDamage;
class PlayerMove;
class TriggerParent;

/// Makes its object an enemy. Needs a CharacterMotor (and so a RigidBody) and a DealDamage,
/// which adding it adds; expects two child objects with trigger volumes and relays (the sight
/// and the attack volume) and the model's animator on child 2 of its object. Each frame it
/// chases the body its sight relay reports and attacks the body that entered its attack
/// volume; each physics step it brakes and turns the way it moves. While
/// GUIManager::tutComplete is raised it does nothing at all.
class EnemyAI final : public Component {
 public:
  /// Its field table (every public field) and its companions.
  static void Describe(ComponentTypeBuilder<EnemyAI>& t);

  /// Push towards the chased body, m/s², while chasing.
  float acceleration = 35;
  /// Fraction of the horizontal speed taken off per second.
  float deceleration = 8;
  /// How quickly it turns to face the way it moves.
  float rotateSpeed = 0.7f;
  /// Soft speed limit, m/s: above it the braking doubles.
  float speedLimit = 10;
  /// Base impulse given to a player landing on it, in the player's own axes; every enemy
  /// stomped before it in the same chain adds 1.5 upwards.
  Vec3 bounceForce{0, 13, 0};
  /// Played at its position when a player lands on it; none: silent.
  SoundClip bounceSound;
  /// Played at the main camera's position when it attacks; none: silent.
  SoundClip attackSound;
  /// Knock-back speed of its attack, m/s.
  float pushForce = 10;
  /// Upward knock-back of its attack, m/s.
  float pushHeight = 7;
  /// Hit points taken per attack.
  int attackDmg = 1;
  /// Whether it runs towards what it sees.
  bool chase = true;
  /// Moves, brakes and turns in the horizontal plane only.
  bool ignoreY = true;
  /// Horizontal distance (with `ignoreY`) within which it stops pushing towards its target, m.
  float chaseStopDistance = 0.7f;
  /// The child object with the sight trigger volume and its relay.
  Handle<SceneObject> sightBounds;
  /// The child object with the attack trigger volume and its relay.
  Handle<SceneObject> attackBounds;

  /// A player landed on it: plays the bounce sound and launches the player with `bounceForce`
  /// plus 1.5 upwards for every enemy it stomped before this one in a row.
  void BouncedOn();

  /// Repairs its tag and finds its motor, its attack and the two relays.
  void OnCreate() override;
  /// Chase or stand, then attack, with the model's signals for each.
  void OnFrame() override;
  /// Braking and turning.
  void OnPhysicsStep() override;

 private:
  Animator* ModelAnimator() const;

  Handle<TriggerParent> sightTrigger;
  Handle<TriggerParent> attackTrigger;
  Handle<PlayerMove> playerMove;
  Handle<CharacterMotor> characterMotor;
  Handle<DealDamage> dealDamage;
};

}  // namespace ct
